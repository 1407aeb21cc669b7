# The editor's icons, rendered at build time from the SVGs that the table
# editor/resources/icons.csv names: icons of the Breeze icon theme (Debian's
# breeze-icon-theme, its dark variant), used where the system installs them,
# and a few drawn for the editor in the same style (editor/resources/drawn/).

find_program(KY_RSVG_CONVERT rsvg-convert)
if(NOT KY_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert renders the editor's icons: install librsvg2-bin (scripts/install-deps.sh)")
endif()
# A window icon (.ico) is put together from its sizes by FFmpeg's ICO writer.
find_program(KY_FFMPEG ffmpeg REQUIRED)
find_path(KY_ICON_THEMES breeze-dark/index.theme PATHS /usr/share/icons NO_DEFAULT_PATH)
if(NOT KY_ICON_THEMES)
    message(FATAL_ERROR
        "The editor's icons come from the Breeze icon theme, which is missing from /usr/share/icons: "
        "install breeze-icon-theme (scripts/install-deps.sh)")
endif()

# What a colour word of the table stands for: the theme colours of the
# editor (editor/helper/Theme.h) and the icon theme's own light text.
set(KY_ICON_COLOUR_normal "#919191")
set(KY_ICON_COLOUR_active "#005cff")
set(KY_ICON_COLOUR_highlight "#005cff")
set(KY_ICON_COLOUR_bright "#eff0f1")

# ky_editor_icons(<table> <drawn folder> <output folder> <qrc variable> <files variable>)
# Adds one rendering command per row of the table. Appends the rows'
# resource entries to the qrc text in <qrc variable> and sets <files
# variable> to the rendered files.
function(ky_editor_icons table drawn output qrc_var files_var)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} rows)
    set(qrc "${${qrc_var}}")
    set(files "")
    set(renderer ${PROJECT_SOURCE_DIR}/cmake/KYRenderIcon.cmake)
    foreach(row IN LISTS rows)
        if(row MATCHES "^[ \t]*(#|$)")
            continue()
        endif()
        string(REPLACE "," ";" fields "${row}")
        list(LENGTH fields count)
        if(count LESS 4 OR count GREATER 6)
            message(FATAL_ERROR "${table}: a row needs 4 to 6 fields: ${row}")
        endif()
        list(GET fields 0 resource)
        list(GET fields 1 icon)
        list(GET fields 2 size)
        list(GET fields 3 colour)
        set(canvas "")
        set(background "")
        if(count GREATER 4)
            list(GET fields 4 canvas)
        endif()
        if(count GREATER 5)
            list(GET fields 5 background)
        endif()

        if(icon MATCHES "^drawn/(.+)$")
            set(source ${drawn}/${CMAKE_MATCH_1}.svg)
        else()
            set(source ${KY_ICON_THEMES}/${icon}.svg)
        endif()
        if(NOT EXISTS ${source})
            message(FATAL_ERROR "${table}: ${resource} names ${icon}, which is not there (${source})")
        endif()
        if(DEFINED KY_ICON_COLOUR_${colour})
            set(colour ${KY_ICON_COLOUR_${colour}})
        elseif(NOT colour MATCHES "^#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$")
            message(FATAL_ERROR "${table}: ${resource} has the colour \"${colour}\"")
        endif()
        if(NOT resource MATCHES "^([A-Za-z]+)/([A-Za-z0-9_]+\\.(png|ico))$")
            message(FATAL_ERROR "${table}: the resource \"${resource}\" is not <folder>/<name>.png or .ico")
        endif()
        set(folder ${CMAKE_MATCH_1})
        set(name ${CMAKE_MATCH_2})

        set(file ${output}/${resource})
        add_custom_command(OUTPUT ${file}
            COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${file} -DSIZE=${size} -DCOLOUR=${colour}
                    -DCANVAS=${canvas} -DBACKGROUND=${background} -DRSVG=${KY_RSVG_CONVERT}
                    -DFFMPEG=${KY_FFMPEG} -P ${renderer}
            DEPENDS ${source} ${renderer} ${table}
            COMMENT "Icon ${resource}"
            VERBATIM)
        list(APPEND files ${file})
        # ":/icons/<name>" for the window icon and the font mark, every other
        # folder doubled: ":/<folder>/<folder>/<name>".
        if(folder STREQUAL "icons")
            string(APPEND qrc "<qresource prefix=\"/icons\"><file alias=\"${name}\">${file}</file></qresource>\n")
        else()
            string(APPEND qrc
                "<qresource prefix=\"/${folder}\"><file alias=\"${folder}/${name}\">${file}</file></qresource>\n")
        endif()
    endforeach()
    set(${qrc_var} "${qrc}" PARENT_SCOPE)
    set(${files_var} ${files} PARENT_SCOPE)
endfunction()
