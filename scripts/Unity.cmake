# Unity (jumbo) builds for the test builds: a target's sources are compiled in batches, each batch
# one generated file that includes its sources by their path relative to the source tree. The
# relative paths make the batch files, and so the compiler cache's keys, the same in every clone.
# File-local names must therefore be distinct across the sources of one folder.
option(XN_UNITY "Compile the libraries and the tests in batches (unity build)" OFF)
# 32 sources a batch: the headers are parsed half as often as with 16, which cut the sanitizer
# build's compile time by a quarter, while two cores still find batches enough to keep busy.
set(XN_UNITY_BATCH 32 CACHE STRING "Sources per unity batch")
# The engine's layers and the noise library compile in batches of 64 (their CMakeLists.txt take
# this size): reading the headers is still a share of a batch, large under a sanitizer (in the
# AddressSanitizer build, 64 sources of a layer in one batch against the same sources in two
# batches of 32: median ratio of processor time 0.79), smaller at full optimisation (0.90-0.96).
# The libraries' batches compile before the tests' and the benchmarks' batches, so on two cores
# they do not make the build's tail.
set(XN_UNITY_LIBRARY_BATCH 64)

# Sets out_var to the sources target should compile: the given sources, or their batch files.
function(xn_unity_sources out_var target)
  if(NOT XN_UNITY)
    set(${out_var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(batches)
  set(text "")
  set(count 0)
  set(index 0)
  list(LENGTH ARGN total)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    # A source's own definitions (NAME=VALUE) hold for it alone within the batch.
    get_source_file_property(definitions ${src} COMPILE_DEFINITIONS)
    if(NOT definitions)
      set(definitions)
    endif()
    foreach(d IN LISTS definitions)
      string(REGEX REPLACE "=" " " d "${d}")
      string(APPEND text "#define ${d}\n")
    endforeach()
    string(APPEND text "#include \"${rel}\"\n")
    foreach(d IN LISTS definitions)
      string(REGEX REPLACE "=.*" "" d "${d}")
      string(APPEND text "#undef ${d}\n")
    endforeach()
    math(EXPR count "${count} + 1")
    math(EXPR total "${total} - 1")
    if(count EQUAL XN_UNITY_BATCH OR total EQUAL 0)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")  # rewritten only when it changes
      list(APPEND batches ${batch})
      set(text "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out_var} ${batches} PARENT_SCOPE)
endfunction()

# What a target compiled from batches needs: the include path of the batch files, and silence
# about test fixtures in anonymous namespaces, which GCC reports once a source is included (clang
# has neither the warning nor its switch).
function(xn_unity_includes target)
  if(XN_UNITY)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
