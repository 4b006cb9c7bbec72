# A folder is a target: its sources are the .cpp files directly inside it. Headers are included by
# their path from the project's root.

function(orbel_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# orbel_library(<name> FOLDERS <folder>... [PUBLIC <library>...] [PRIVATE <library>...])
function(orbel_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
    orbel_sources(sources ${ARG_FOLDERS})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    else()
        # Headers alone so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    endif()
endfunction()

# orbel_test(<name> FOLDERS <folder>... LIBRARIES <library>...)
# All cases of a program run in one process, which compiles each shader program only once.
function(orbel_test name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBRARIES" ${ARGN})
    orbel_sources(sources ${ARG_FOLDERS})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest_main)
    # Tests read the expanded shader sources from the build.
    add_dependencies(${name} shaders)
    target_compile_definitions(${name} PRIVATE ORBEL_SHADER_DIR="${ORBEL_SHADER_DIR}")
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 900
        ENVIRONMENT "MESA_SHADER_CACHE_DIR=${PROJECT_BINARY_DIR}/shader-cache")
endfunction()
