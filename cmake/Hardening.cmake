# Debian's hardening flags, as dpkg-buildflags gives them with DEB_BUILD_MAINT_OPTIONS=hardening=+all:
# fortified string and memory functions, a stack protector, format-string checks, relocations made
# read-only and bound at start-up, and a position-independent executable. They apply to the
# optimised builds, since fortification needs optimisation, and to every target, since the static
# libraries end up inside the program. Sanitizer and fuzz builds go without: fortified wrappers
# would hide the calls that the sanitizers intercept.
if(VIVELTA_SANITIZE OR VIVELTA_FUZZ)
  return()
endif()

set(viv_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_definitions($<${viv_optimised}:_FORTIFY_SOURCE=2>)
add_compile_options($<${viv_optimised}:-fstack-protector-strong>
                    $<${viv_optimised}:-Wformat>
                    $<${viv_optimised}:-Werror=format-security>)
add_link_options($<${viv_optimised}:LINKER:-z,relro>
                 $<${viv_optimised}:LINKER:-z,now>)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
unset(viv_optimised)
