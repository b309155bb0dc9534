#pragma once
// Chooses and starts the backend of a run, from the environment:
//   QUILLMERE_BACKEND  a backend by name, "sdl" or "headless"; by default sdl when a
//                      display is reachable (falling back to headless when it is not usable)
//   QUILLMERE_SCREEN   the device screen, WIDTHxHEIGHT (default 480x640)
//   QUILLMERE_SCRIPT   a file of input events to play (both backends)
// The backend started registers itself as the input source. False, with the process's
// exit status, when the run cannot start: an unreadable or malformed script (status 2,
// with the line on standard error), an unknown name, or a backend that was asked for
// but cannot start (status 1).

bool StartBackend(int* exitStatus);
void StopBackend();
