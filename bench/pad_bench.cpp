// What the game controller costs the window at each of its readings: the
// look for a controller while SDL is not loaded (once a second), SDL's
// reading with no pad (once a second) and with one (every 30 ms, here SDL's
// virtual joystick), and the turning of a reading into actions.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "gamepad.h"
#include "os.h"

namespace {

void BM_LookForController(benchmark::State& state) {
    qs::platform::Os& os = qs::platform::NativeOs();
    for (auto _ : state) benchmark::DoNotOptimize(os.GameControllerAttached());
}
BENCHMARK(BM_LookForController)->Unit(benchmark::kMicrosecond);

// As the window's poller reads: SDL's update (which looks for new pads too),
// its queue emptied, and the first pad's buttons and stick.
void SdlRead(benchmark::State& state, bool withPad) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    int device = -1;
    if (withPad) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        device = SDL_JoystickAttachVirtualEx(&desc);
    }
    SDL_GameController* pad = withPad && device >= 0 ? SDL_GameControllerOpen(device) : nullptr;
    qs::ui::PadActions actions;
    std::int64_t ms = 0;
    for (auto _ : state) {
        SDL_GameControllerUpdate();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        qs::ui::PadReading r;
        for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
        if (pad) {
            r.connected = SDL_GameControllerGetAttached(pad);
            r.a = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
            r.b = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B);
            r.start = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START);
            r.up = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
            r.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
            r.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        }
        benchmark::DoNotOptimize(actions.Read(r, ms += 30));
    }
    if (pad) SDL_GameControllerClose(pad);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
void BM_SdlReadNoPad(benchmark::State& state) { SdlRead(state, false); }
void BM_SdlReadWithPad(benchmark::State& state) { SdlRead(state, true); }
BENCHMARK(BM_SdlReadNoPad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlReadWithPad)->Unit(benchmark::kMicrosecond);

void BM_PadActions(benchmark::State& state) {
    qs::ui::PadActions actions;
    qs::ui::PadReading r;
    r.connected = true;
    std::int64_t ms = 0;
    for (auto _ : state) {
        r.stickX = (ms / 30) % 2 ? 20000 : 0;
        benchmark::DoNotOptimize(actions.Read(r, ms += 30));
    }
}
BENCHMARK(BM_PadActions);

}  // namespace

BENCHMARK_MAIN();
