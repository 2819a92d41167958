# Run by CPack after it has made the packages. CPack 3.25 lists the debug
# file of kalko-dbgsym in its md5sums by the absolute path it had while
# packaging, so the .ddeb is rebuilt with a true md5sums and with the
# documentation folder that Debian's dbgsym packages have: a link to that
# of the package they belong to.
set(dirs)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(dir ${package} DIRECTORY)
    list(APPEND dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(dir IN LISTS dirs)
    file(GLOB ddebs ${dir}/*-dbgsym_*.ddeb)
    foreach(ddeb IN LISTS ddebs)
        set(root ${dir}/dbgsym-tree)
        file(REMOVE_RECURSE ${root})
        execute_process(COMMAND dpkg-deb -R ${ddeb} ${root} COMMAND_ERROR_IS_FATAL ANY)
        file(GLOB_RECURSE debug_files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
        list(SORT debug_files)
        foreach(f IN LISTS debug_files)
            file(CHMOD ${root}/${f} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        endforeach()
        execute_process(COMMAND md5sum ${debug_files} WORKING_DIRECTORY ${root}
                        OUTPUT_FILE ${root}/DEBIAN/md5sums COMMAND_ERROR_IS_FATAL ANY)
        file(MAKE_DIRECTORY ${root}/usr/share/doc)
        file(CREATE_LINK kalko ${root}/usr/share/doc/kalko-dbgsym SYMBOLIC)
        execute_process(COMMAND dpkg-deb --root-owner-group --build ${root} ${ddeb}
                        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        file(REMOVE_RECURSE ${root})
    endforeach()
endforeach()
