// Compiled once for each layer with the include folders that layer's library gives to those who
// link it: it must find a header of its own layer and of every layer it stands on, and none of a
// layer above or beside it. Each <LAYER>_HEADER names one header of that layer; <LAYER>_SEEN says
// whether this layer may see it.
#if __has_include(MODEL_HEADER) != MODEL_SEEN
#error "model/ is seen where it must not be, or hidden where it must be seen"
#endif
#if __has_include(STORAGE_HEADER) != STORAGE_SEEN
#error "storage/ is seen where it must not be, or hidden where it must be seen"
#endif
#if __has_include(PLATFORM_HEADER) != PLATFORM_SEEN
#error "platform/ is seen where it must not be, or hidden where it must be seen"
#endif
#if __has_include(CONTROLS_HEADER) != CONTROLS_SEEN
#error "controls/ is seen where it must not be, or hidden where it must be seen"
#endif
#if __has_include(PAGES_HEADER) != PAGES_SEEN
#error "pages/ is seen where it must not be, or hidden where it must be seen"
#endif
#if __has_include(WEEK_HEADER) != WEEK_SEEN
#error "week/ is seen where it must not be, or hidden where it must be seen"
#endif
#if __has_include(APP_HEADER) != APP_SEEN
#error "app/ is seen where it must not be, or hidden where it must be seen"
#endif
