# Runs one fuzz target for a bounded time over a scratch copy of its seed corpus; fails when the fuzzer finds
# anything. The inputs it finds stay in WORK/corpus, a crashing input in WORK/artifacts, until the next run.
#   cmake -DFUZZER=<target file> -DSEEDS=<seed folder> -DWORK=<scratch folder> -DSECONDS=<n> -P RunFuzzTarget.cmake
foreach(name FUZZER SEEDS WORK SECONDS)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "RunFuzzTarget.cmake needs -D${name}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds LIST_DIRECTORIES false ${SEEDS}/*)
if(NOT seeds)
    message(FATAL_ERROR "no seeds in ${SEEDS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

# -timeout: one input taking longer than this is a hang; -rss_limit_mb: a parser that swallows memory is a fault.
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
            -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB found ${WORK}/artifacts/*)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input that shows it: ${found}")
endif()
