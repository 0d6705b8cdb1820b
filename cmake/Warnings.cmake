# Every target of ours calls kelvara_warnings(target).
function(kelvara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  # Clang (the fuzz preset) has no -Wshadow=local, and reports RapidJSON's iterator comparisons
  # under C++20's reversed operators (inside the library's header, not in our code).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-ambiguous-reversed-operator)
  endif()
  # GCC 12 reports impossible overlaps inside std::string at -O3 (a known false positive of its
  # restrict analysis); it would stop release builds with warnings as errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(KELVARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One static library per engine folder: headers under include/eng/<module>/, sources under src/.
# Each library exposes only its own include directory, so a header of a module that is not
# linked cannot be included: the layering is checked by the build.
function(eng_module name)
  cmake_parse_arguments(M "" "" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  # A module's answers for one platform lie in src/native/ (Linux) or src/web/ (the browser),
  # behind the same internal header: the build takes the one folder that fits.
  if(EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/src/native/")
  else()
    list(FILTER srcs EXCLUDE REGEX "/src/web/")
  endif()
  add_library(eng_${name} STATIC ${srcs})
  add_library(eng::${name} ALIAS eng_${name})
  target_include_directories(eng_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                         PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  if(M_PUBLIC_DEPS)
    target_link_libraries(eng_${name} PUBLIC ${M_PUBLIC_DEPS})
  endif()
  if(M_PRIVATE_DEPS)
    target_link_libraries(eng_${name} PRIVATE ${M_PRIVATE_DEPS})
  endif()
  kelvara_warnings(eng_${name})
endfunction()

# Each game library exposes only its own folders and headers, linked (by path from the project
# root) under an include root of its own in the build tree, so that, as with the engine's modules,
# a header of a library that is not linked cannot be included.
function(kelvara_public_headers target)
  set(root ${CMAKE_BINARY_DIR}/headers/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
