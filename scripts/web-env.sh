# Sourced: points emscripten at a writable copy of its configuration and cache under the given
# folder (Debian's own configuration freezes the cache, so nothing could be built into it), and
# lets its optimiser find Debian's node modules.
W=${1:?folder}
EM_DIR=$W/emscripten
if [ ! -f "$EM_DIR/config" ]; then
  mkdir -p "$EM_DIR"
  if [ ! -d "$EM_DIR/cache" ]; then
    cp -a /usr/share/emscripten/cache "$EM_DIR/cache.partial"
    mv "$EM_DIR/cache.partial" "$EM_DIR/cache"
  fi
  {
    sed -e '/^FROZEN_CACHE/d' /usr/share/emscripten/.emscripten
    echo
    echo "CACHE = '$EM_DIR/cache'"
  } > "$EM_DIR/config.new"
  mv "$EM_DIR/config.new" "$EM_DIR/config"
fi
export EM_CONFIG=$EM_DIR/config
export EM_CACHE=$EM_DIR/cache
export NODE_PATH=/usr/share/nodejs
