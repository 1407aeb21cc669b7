# Renders one icon of the editor (cmake -P, from cmake/KYEditorIcons.cmake):
#   SOURCE      the SVG
#   OUTPUT      the picture, .png or .ico
#   SIZE        "20", "97x44", or for an .ico its sizes "16+32+48"
#   COLOUR      "#rrggbb": every colour of the icon becomes this one
#   CANVAS      optional: the picture's side, the icon centred on it
#   BACKGROUND  optional: the colour under the icon, "#rrggbbaa"
#   RSVG, FFMPEG  the programs that render and that write an .ico

# A Breeze icon paints with its colour scheme's colours (the classes of its
# "current-color-scheme" style) and at times with colours of its own; all of
# them take the one colour, so the icon is a single tone, as a drawn one is.
file(READ ${SOURCE} svg)
string(REGEX REPLACE "(color|fill|stroke|stop-color)(:[ \t]*|=\")#[0-9a-fA-F]+" "\\1\\2${COLOUR}" svg "${svg}")
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
set(recoloured ${OUTPUT}.svg)
file(WRITE ${recoloured} "${svg}")

# render(<width> <height> <file>)
function(render width height file)
    set(placing "")
    if(CANVAS)
        math(EXPR left "(${CANVAS} - ${width}) / 2")
        math(EXPR top "(${CANVAS} - ${height}) / 2")
        set(placing --page-width ${CANVAS} --page-height ${CANVAS} --left ${left} --top ${top})
    endif()
    if(BACKGROUND)
        list(APPEND placing --background-color ${BACKGROUND})
    endif()
    execute_process(COMMAND ${RSVG} --width ${width} --height ${height} ${placing} --output ${file} ${recoloured}
                    RESULT_VARIABLE failed)
    if(failed)
        file(REMOVE ${recoloured} ${file})
        message(FATAL_ERROR "rsvg-convert could not render ${SOURCE}")
    endif()
endfunction()

if(OUTPUT MATCHES "\\.ico$")
    string(REPLACE "+" ";" sizes "${SIZE}")
    set(inputs "")
    set(maps "")
    set(parts "")
    set(index 0)
    foreach(side IN LISTS sizes)
        set(part ${OUTPUT}.${side}.png)
        render(${side} ${side} ${part})
        list(APPEND inputs -i ${part})
        list(APPEND maps -map ${index})
        list(APPEND parts ${part})
        math(EXPR index "${index} + 1")
    endforeach()
    execute_process(COMMAND ${FFMPEG} -v error -y ${inputs} ${maps} -c:v png -f ico ${OUTPUT}
                    RESULT_VARIABLE failed)
    file(REMOVE ${parts})
    if(failed)
        file(REMOVE ${recoloured} ${OUTPUT})
        message(FATAL_ERROR "ffmpeg could not write ${OUTPUT}")
    endif()
else()
    if(SIZE MATCHES "^([0-9]+)x([0-9]+)$")
        set(width ${CMAKE_MATCH_1})
        set(height ${CMAKE_MATCH_2})
    else()
        set(width ${SIZE})
        set(height ${SIZE})
    endif()
    render(${width} ${height} ${OUTPUT})
endif()
file(REMOVE ${recoloured})
