# viv_enable_warnings(DIR): every target that compiles code, in DIR and the folders below it, is
# built with the compiler's common and extra warnings and strict ISO C++. Called once, at the end of
# the top-level file, so that no target is missed and no folder has to remember it. CI turns every
# warning into an error (VIVELTA_WERROR); a user's build keeps them warnings, since another compiler
# may warn of what this one does not.
function(viv_enable_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
      if(VIVELTA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    viv_enable_warnings(${subdir})
  endforeach()
endfunction()
