/*
 * Takes key chords for pages as X11 grabs on the root window and turns their presses into events
 * for the page's window. A command turns each shortcut text into a Chord, the key of
 * `registrations`, and on_root_event() looks up a press there to find the window and channel it
 * goes to. Grabs and map entries have to change together: an entry without a grab hears nothing,
 * and a grab without an entry swallows the key for the whole desktop.
 */
#include "shell/plugins/global_shortcut_plugin.h"

#include "base/result.h"
#include "shell/accelerator.h"
#include "shell/event_bus.h"
#include "shell/ipc.h"
#include "shell/page_lifetime.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstdint>
#include <optional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;

// The modifiers that tell chords apart. Masking an event's state with them drops lock and
// mouse-button bits: Control with Mod2 set, 0x14, becomes 0x04.
constexpr unsigned kChordModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

struct Chord {
    KeyCode keycode = 0;
    unsigned modifiers = 0;  // X11 modifier bits
    bool operator<(const Chord& other) const
    {
        // Gives std::map its order and its idea of equality: two texts that lead to the same key
        // code and modifiers are one chord.
        return std::pair(keycode, modifiers) < std::pair(other.keycode, other.modifiers);
    }
};

struct Registration {
    std::string shortcut;  // as the page wrote it, for its event records
    std::string window_label;
    std::int64_t channel = 0;
    // True from the first press until the key's release, so that autorepeat can be told from a new
    // press.
    bool held = false;
};

// Touched on the GUI thread only: the commands and the event filter run there.
std::map<Chord, Registration> registrations;

Display* x_display() { return gdk_x11_get_default_xdisplay(); }
Window x_root() { return DefaultRootWindow(x_display()); }

// The modifier bits that the lock keys set on this server's keyboard map.
unsigned lock_bit(KeySym lock)
{
    Display* display = x_display();
    const KeyCode code = XKeysymToKeycode(display, lock);
    // Key code 0 means the keyboard lacks the key. It also fills the unused slots of the modifier
    // map, so searching for it would find a false match.
    if (code == 0)
        return 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned bit = 0;
    // The map is eight rows of max_keypermod key codes, in the order Shift, Lock, Control, Mod1 to
    // Mod5, so the row number is the bit number: a key in row 4 gives 1 << 4, Mod2Mask.
    for (int mod = 0; mod < 8 && bit == 0; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == code)
                bit = 1u << mod;
    XFreeModifiermap(map);
    return bit;
}

std::vector<unsigned> lock_combinations()
{
    // CapsLock has a fixed bit in X11, while the other two depend on the keyboard map and may be
    // 0.
    const unsigned locks[] = {LockMask, lock_bit(XK_Num_Lock), lock_bit(XK_Scroll_Lock)};
    std::vector<unsigned> combinations;
    // Each value of `pick` is one subset of the three locks: 5, binary 101, picks CapsLock and
    // ScrollLock. A lock whose bit is 0 only makes masks repeat, which does no harm, as a client
    // may grab or ungrab the same combination twice.
    for (unsigned pick = 0; pick < 8; ++pick) {
        unsigned mask = 0;
        for (unsigned i = 0; i < 3; ++i)
            if (pick & (1u << i))
                mask |= locks[i];
        combinations.push_back(mask);
    }
    return combinations;
}

unsigned x_modifiers(unsigned gdk_modifiers)
{
    // These three bits have the same values in GDK and X11. Super is a virtual modifier in GDK and
    // needs a real bit for the grab, here Mod4.
    unsigned bits = gdk_modifiers & (ShiftMask | ControlMask | Mod1Mask);
    if (gdk_modifiers & GDK_SUPER_MASK)
        bits |= Mod4Mask;
    return bits;
}

base::Result<Chord> chord_of(const std::string& shortcut)
{
    auto parsed = parse_accelerator(shortcut);
    if (!parsed)
        return base::make_error("the hotkey \"" + shortcut + "\" is not a chord of modifiers and one key");
    // Grabs and key events carry key codes, not key symbols, so the chord is stored by its code.
    const KeyCode code = XKeysymToKeycode(x_display(), parsed->key);
    if (code == 0)
        return base::make_error("the hotkey \"" + shortcut + "\" names a key that this keyboard does not have");
    return Chord{code, x_modifiers(parsed->modifiers)};
}

void ungrab(const Chord& chord)
{
    for (unsigned locks : lock_combinations())
        XUngrabKey(x_display(), chord.keycode, chord.modifiers | locks, x_root());
    // XUngrabKey waits for no reply and may sit in Xlib's buffer; the flush sends it now, so that
    // other programs can have the chord.
    XFlush(x_display());
}

// A grab that another client holds fails with BadAccess, reported only
// after a round trip; then none of the chord's lock combinations stays ours.
base::Result<void> grab(const Chord& chord, const std::string& shortcut)
{
    GdkDisplay* display = gdk_display_get_default();
    // Outside a trap, GDK's handler would end the program on the X error of a refused grab.
    // Popping the trap waits for the server, so the errors of all the grabs above are in by then.
    gdk_x11_display_error_trap_push(display);
    // The asynchronous modes keep keyboard and pointer events flowing while a grabbed key is down.
    for (unsigned locks : lock_combinations())
        XGrabKey(x_display(), chord.keycode, chord.modifiers | locks, x_root(), False, GrabModeAsync, GrabModeAsync);
    const int error = gdk_x11_display_error_trap_pop(display);
    if (error == 0)
        return {};
    gdk_x11_display_error_trap_push(display);
    ungrab(chord);
    gdk_x11_display_error_trap_pop_ignored(display);
    if (error == BadAccess)
        return base::make_error("the hotkey \"" + shortcut + "\" is already taken by another program");
    return base::make_error("the hotkey \"" + shortcut + "\" could not be taken: X error " + std::to_string(error));
}

GdkFilterReturn on_root_event(GdkXEvent* native, GdkEvent*, gpointer)
{
    const XEvent* event = static_cast<XEvent*>(native);
    if (event->type != KeyPress && event->type != KeyRelease)
        return GDK_FILTER_CONTINUE;
    const XKeyEvent& key = event->xkey;
    if (event->type == KeyRelease) {
        // Matched by key code alone, because the modifiers may be let go first: after Control
        // down, K down, Control up, K up, the last event no longer carries Control, and a lookup
        // by chord would leave `held` set and the next press ignored.
        for (auto& [chord, registration] : registrations)
            if (chord.keycode == key.keycode)
                registration.held = false;
        return GDK_FILTER_CONTINUE;
    }
    // The modifiers must match exactly: with Control+K registered, Control+Shift+K is not found
    // and passes on.
    auto it = registrations.find(Chord{static_cast<KeyCode>(key.keycode), key.state & kChordModifiers});
    if (it == registrations.end())
        return GDK_FILTER_CONTINUE;
    // The server's detectable autorepeat sends repeats as presses without releases.
    if (it->second.held)
        return GDK_FILTER_REMOVE;
    it->second.held = true;
    events::emit_to(it->second.window_label, "plugin:global-shortcut",
                    json{{"id", it->second.channel}, {"shortcut", it->second.shortcut}, {"state", "Pressed"}});
    return GDK_FILTER_REMOVE;
}

// "shortcuts": one chord text or a list of them.
std::optional<std::vector<std::string>> shortcut_list(const json& args)
{
    const json value = args.is_object() ? args.value("shortcuts", json()) : json();
    std::vector<std::string> list;
    if (value.is_string()) {
        list.push_back(value.get<std::string>());
        return list;
    }
    // An empty list counts as malformed, so both commands that take a list reject it.
    if (!value.is_array() || value.empty())
        return std::nullopt;
    for (const auto& item : value) {
        if (!item.is_string())
            return std::nullopt;
        list.push_back(item.get<std::string>());
    }
    return list;
}

void register_shortcuts(const ipc::Invocation& call)
{
    auto shortcuts = shortcut_list(call.args());
    const json handler = call.args().is_object() ? call.args().value("handler", json()) : json();
    if (!shortcuts || !handler.is_number_integer()) {
        call.reject("invalid args for register: a list of hotkeys and a handler channel are required");
        return;
    }
    // The first pass only parses and looks up, so a bad text or a chord already registered rejects
    // the call before anything is grabbed.
    std::vector<std::pair<Chord, std::string>> chords;
    for (const auto& shortcut : *shortcuts) {
        auto chord = chord_of(shortcut);
        if (!chord) {
            call.reject(chord.error());
            return;
        }
        if (registrations.contains(*chord)) {
            call.reject("the hotkey \"" + shortcut + "\" is already registered");
            return;
        }
        chords.emplace_back(*chord, shortcut);
    }
    // All of the call's chords or none of them.
    std::vector<Chord> taken;
    for (const auto& [chord, shortcut] : chords) {
        if (auto grabbed = grab(chord, shortcut); !grabbed) {
            // If the third chord fails, the first two are let go here with their entries; grab()
            // has already undone its own part of the third.
            for (const auto& done : taken) {
                ungrab(done);
                registrations.erase(done);
            }
            call.reject(grabbed.error());
            return;
        }
        taken.push_back(chord);
        registrations[chord] = Registration{shortcut, call.window_label(), handler.get<std::int64_t>()};
    }
    call.resolve(nullptr);
}

void unregister_shortcuts(const ipc::Invocation& call)
{
    auto shortcuts = shortcut_list(call.args());
    if (!shortcuts) {
        call.reject("invalid args for unregister: a list of hotkeys is required");
        return;
    }
    for (const auto& shortcut : *shortcuts) {
        auto chord = chord_of(shortcut);
        if (!chord) {
            call.reject(chord.error());
            return;
        }
        // Only a chord found in the map is ungrabbed; one that is not registered is passed over
        // and the call still resolves.
        if (registrations.erase(*chord))
            ungrab(*chord);
    }
    call.resolve(nullptr);
}

// A page's chords belong to its document: when it reloads or its window
// closes they are let go, so that nothing is grabbed for a handler that is
// gone and the page's next start finds its chords free.
void release_page(const std::string& page)
{
    for (auto it = registrations.begin(); it != registrations.end();) {
        if (it->second.window_label == page) {
            // The ungrab reads the chord from the map's key, so it has to come before the erase,
            // which destroys it.
            ungrab(it->first);
            it = registrations.erase(it);
        } else {
            ++it;
        }
    }
}

void is_registered(const ipc::Invocation& call)
{
    const json shortcut = call.args().is_object() ? call.args().value("shortcut", json()) : json();
    if (!shortcut.is_string()) {
        call.reject("invalid args for is_registered: a hotkey is required");
        return;
    }
    auto chord = chord_of(shortcut.get<std::string>());
    if (!chord) {
        call.reject(chord.error());
        return;
    }
    // Answered from the map alone, so a chord held by another program reads as false.
    call.resolve(registrations.contains(*chord));
}

} // namespace

void register_global_shortcut_plugin()
{
    Bool detectable = False;
    // By default each autorepeat arrives as a release and a press; the release would clear `held`
    // and every repeat would count as a new press.
    XkbSetDetectableAutoRepeat(x_display(), True, &detectable);
    gdk_window_add_filter(gdk_get_default_root_window(), on_root_event, nullptr);
    on_page_left(release_page);
    ipc::register_plugin_command("plugin:global-shortcut|register", register_shortcuts);
    ipc::register_plugin_command("plugin:global-shortcut|unregister", unregister_shortcuts);
    ipc::register_plugin_command("plugin:global-shortcut|is_registered", is_registered);
}

} // namespace shell::plugins
