#pragma once
// There is no component runtime to start on Linux; the start-up keeps its check, which always passes.

inline bool comInitialize() { return true; }
inline void comUninitialize() {}
