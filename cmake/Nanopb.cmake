# Protobuf records are generated at build time by Debian's nanopb generator.
# The generator is a Python 3 script that needs the python3-protobuf package,
# which Debian serves to its own interpreter only; so run it with /usr/bin/python3
# explicitly, never with whatever "python3" comes first on the PATH.
find_package(nanopb CONFIG REQUIRED)

set(VANTO_SYSTEM_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter that runs the nanopb generator")
find_program(VANTO_NANOPB_GENERATOR nanopb_generator.py PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# vanto_nanopb_generate(<out-sources-var> <out-dir-var> file.proto ...)
# Each file.proto may have a file.options next to it with nanopb's size options;
# the generator finds it (and those of imported files) through -I.
function(vanto_nanopb_generate out_srcs out_dir)
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  file(MAKE_DIRECTORY ${gen_dir})
  set(srcs)
  foreach(proto ${ARGN})
    get_filename_component(abs ${proto} ABSOLUTE)
    get_filename_component(name ${proto} NAME_WE)
    get_filename_component(dir ${abs} DIRECTORY)
    # A record imported from another file takes its sizes from that file's
    # .options, so every output depends on every definition in the folder.
    file(GLOB deps CONFIGURE_DEPENDS ${dir}/*.proto ${dir}/*.options)
    add_custom_command(
      OUTPUT ${gen_dir}/${name}.pb.c ${gen_dir}/${name}.pb.h
      COMMAND ${VANTO_SYSTEM_PYTHON} ${VANTO_NANOPB_GENERATOR} -q
              -I ${dir} -D ${gen_dir} ${abs}
      # Every record must be fixed-size: a field without a size option would
      # come out as a callback, which we never want.
      COMMAND ${CMAKE_COMMAND} -DHEADER=${gen_dir}/${name}.pb.h
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckStaticProto.cmake
      DEPENDS ${deps} ${PROJECT_SOURCE_DIR}/cmake/CheckStaticProto.cmake
      WORKING_DIRECTORY ${dir}
      COMMENT "nanopb ${name}.proto"
      VERBATIM)
    list(APPEND srcs ${gen_dir}/${name}.pb.c)
  endforeach()
  set(${out_srcs} ${srcs} PARENT_SCOPE)
  set(${out_dir} ${gen_dir} PARENT_SCOPE)
endfunction()
