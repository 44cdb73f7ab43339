# Sourced by the build scripts (scripts/*.sh): runs one named stage of a script and prints how long it took.
stage() {
    local name=$1
    shift
    local start=$SECONDS
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}
