# Writes the header that names what decides how a recorded run plays again:
# the commit the game was built from and a hash of the models it loads. Run
# at every build (cmake -P), it rewrites the header only when either changed,
# so an unchanged tree recompiles nothing.
#
# In: SOURCE_DIR, OUTPUT, GIT (may be empty), MODELS (the model files, joined by "|").

set(commit "unknown")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel --short=12 HEAD
    RESULT_VARIABLE failed OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" answer "${answer}")
  list(LENGTH answer count)
  # A tree unpacked inside another repository is not that repository's commit.
  if(NOT failed AND count EQUAL 2)
    list(GET answer 0 top)
    list(GET answer 1 head)
    file(REAL_PATH ${SOURCE_DIR} source)
    file(REAL_PATH ${top} top)
    if(top STREQUAL source)
      set(commit ${head})
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes ERROR_QUIET)
      if(changes)
        string(APPEND commit "-modified")
      endif()
    endif()
  endif()
endif()

# Each model by its name and contents, in the generator's order.
set(assets "none")
string(REPLACE "|" ";" models "${MODELS}")
if(models)
  set(listing "")
  foreach(model IN LISTS models)
    file(SHA256 ${model} hash)
    get_filename_component(name ${model} NAME)
    string(APPEND listing "${name} ${hash}\n")
  endforeach()
  string(SHA256 assets "${listing}")
  string(SUBSTRING ${assets} 0 16 assets)
endif()

file(WRITE ${OUTPUT}.new "// Written by scripts/build_stamp.cmake at build time.
#define MARROWGATE_COMMIT \"${commit}\"
#define MARROWGATE_ASSETS \"${assets}\"
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
