# Shared by the scripts: where the project is, and installing what is missing.
# Sourced, not run.

ORBEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ORBEL_ROOT

# orbel_packages KIND...: the package names listed for those kinds in packages.txt.
orbel_packages() {
    local kind
    for kind in "$@"; do
        sed -n "s/^$kind:[[:space:]]*//p" "$ORBEL_ROOT/scripts/packages.txt"
    done | tr -s ' \n' '\n' | sed '/^$/d'
}

# orbel_install KIND...: installs the packages of those kinds that are missing. Uses sudo only
# when something is missing and we are not root; without apt, names what to install and fails.
orbel_install() {
    local missing=() package
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "This system has no apt. Install the equivalents of:" >&2
        orbel_packages "$@" | sed 's/^/  /' >&2
        return 1
    fi
    while read -r package; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done < <(orbel_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# orbel_build PRESET [TARGET...]: configures once, then builds.
orbel_build() {
    local preset=$1
    shift
    cd "$ORBEL_ROOT" || return 1
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null || return 1
    cmake --build --preset "$preset" ${1:+--target "$@"}
}
