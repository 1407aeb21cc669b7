# ky_link_closure(<out> <target>): every target in the closure of what
# <target> links, itself included, through LINK_LIBRARIES and
# INTERFACE_LINK_LIBRARIES, aliases resolved; names that are no target
# (plain libraries, flags) are left out.
function(ky_link_closure out start)
    set(pending ${start})
    set(seen "")
    while(pending)
        list(POP_FRONT pending target)
        if(target IN_LIST seen OR NOT TARGET ${target})
            continue()
        endif()
        list(APPEND seen ${target})
        get_target_property(aliased ${target} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
            continue()
        endif()
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(links ${target} ${property})
            foreach(link IN LISTS links)
                # $<LINK_ONLY:x> names a target that is linked; other
                # expressions name none.
                string(REGEX REPLACE "^\\$<LINK_ONLY:([^>]+)>$" "\\1" link "${link}")
                if(link AND NOT link MATCHES "^\\$<" AND TARGET ${link})
                    list(APPEND pending ${link})
                endif()
            endforeach()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()
