# Fails unless the README's quote of the example (the code block after the comment
# "<!-- docs/examples/build_scene.cpp -->") equals the example's lines between "// [build-scene]"
# and "// [/build-scene]".
#   cmake -DREADME=README.md -DSOURCE=docs/examples/build_scene.cpp -P check_quote.cmake
# Only string operations touch the texts: as lists, their semicolons would split them.

function(text_between text begin end what result)
    string(FIND "${text}" "${begin}" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${what}: no \"${begin}\"")
    endif()
    string(LENGTH "${begin}" length)
    math(EXPR start "${start} + ${length}")
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "${end}" stop)
    if(stop EQUAL -1)
        message(FATAL_ERROR "${what}: no \"${end}\" after \"${begin}\"")
    endif()
    string(SUBSTRING "${rest}" 0 ${stop} between)
    set(${result} "${between}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE}" source)
file(READ "${README}" readme)
text_between("${source}" "// [build-scene]\n" "// [/build-scene]" "${SOURCE}" example)
text_between("${readme}" "<!-- docs/examples/build_scene.cpp -->\n" "<!-- end -->" "${README}"
             block)
text_between("${block}" "```cpp\n" "```" "${README}" quote)
if(NOT quote STREQUAL example)
    message(FATAL_ERROR
            "The README's example differs from ${SOURCE}: copy the lines between the markers "
            "into its code block.")
endif()
