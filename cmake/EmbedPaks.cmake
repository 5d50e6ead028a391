# xn_embed_paks(TARGET FILE...): carries the pak files inside the program TARGET. One source is
# generated at build time (again whenever a file changes) with the files' bytes and the table
# that pre-create adds to the archive set, in the order given. One call per program.
set(XN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedPaksGenerate.cmake)

function(xn_embed_paks target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_paks.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${ARGN}" -P ${XN_EMBED_SCRIPT}
    DEPENDS ${ARGN} ${XN_EMBED_SCRIPT}
    COMMENT "Embedding paks in ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
