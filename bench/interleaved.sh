# Times two commands in interleaved pairs and prints their medians and the
# ratio of the second to the first. Source it, then:
#   interleaved_pairs PAIRS "FIRST COMMAND" "SECOND COMMAND" [PREPARE]
# PREPARE runs before every run of the second command, untimed.

seconds_of() {
    local start end
    start=$(date +%s.%N)
    bash -c "$1" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }' 
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

interleaved_pairs() {
    local pairs=$1 first=$2 second=$3 prepare=${4:-true} a=() b=() i
    for ((i = 0; i < pairs; i++)); do
        a+=("$(seconds_of "$first")")
        bash -c "$prepare" >/dev/null 2>&1
        b+=("$(seconds_of "$second")")
    done
    local ma mb
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    printf 'first:  %-60.60s median %.3f s\n' "$first" "$ma"
    printf 'second: %-60.60s median %.3f s\n' "$second" "$mb"
    printf 'second / first: %.2f (median of %d interleaved pairs)\n' "$(awk -v a="$ma" -v b="$mb" 'BEGIN { print b / a }')" "$pairs"
}
