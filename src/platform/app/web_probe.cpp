// Debug hooks of the web build, called from JavaScript (the browser test, or a developer in the
// console): what the engine has seen so far, whether an object is active, where a UI object is on
// the screen, where an object stands and turns, and typed reads of the settings store. Each answer is JSON text, valid until the next
// call.
#include "platform/app/web_probe.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/storage/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

struct Probe {
    long frames = 0;
    long presses = 0;
    long releases = 0;
    glm::vec2 lastPress{0.0f}, lastRelease{0.0f};
    std::string text;
};
Probe& P() {
    static Probe p;
    return p;
}

void AppendString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

void NoteProbeFrame() {
    Probe& p = P();
    ++p.frames;
    if (Input::GetMouseButtonDown(0)) {
        ++p.presses;
        p.lastPress = Input::mousePosition();
    }
    if (Input::GetMouseButtonUp(0)) {
        ++p.releases;
        p.lastRelease = Input::mousePosition();
    }
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ringfall_probe() {
    using namespace engine;
    Probe& p = P();
    glm::vec2 at = Input::mousePosition();
    std::string& o = p.text;
    o = "{\"frames\":" + std::to_string(p.frames);
    o += ",\"presses\":" + std::to_string(p.presses);
    o += ",\"releases\":" + std::to_string(p.releases);
    o += ",\"pointerDown\":" + std::string(Input::GetMouseButton(0) ? "true" : "false");
    o += ",\"pointer\":[" + Number(at.x) + "," + Number(at.y) + "]";
    o += ",\"lastPress\":[" + Number(p.lastPress.x) + "," + Number(p.lastPress.y) + "]";
    o += ",\"lastRelease\":[" + Number(p.lastRelease.x) + "," + Number(p.lastRelease.y) + "]";
    o += ",\"screen\":[" + std::to_string(Screen::width()) + "," + std::to_string(Screen::height()) + "]";
    Rect safe = Screen::safeArea();
    o += ",\"safeArea\":[" + Number(safe.x) + "," + Number(safe.y) + "," + Number(safe.width) + "," + Number(safe.height) + "]";
    o += ",\"time\":" + Number(Time::time());
    o += ",\"scene\":";
    AppendString(o, SceneManager::ActiveSceneName());
    o += ",\"lang\":";
    const char* lang = std::getenv("LANG");
    AppendString(o, lang ? lang : "");
    o += ",\"store\":";
    AppendString(o, Settings::Backend().Location());
    o += ",\"unsaved\":";
    o += Settings::Backend().Unsaved() ? "true" : "false";
    o += "}";
    return o.c_str();
}

// 1 when an active object answers to the name or child path, else 0.
EMSCRIPTEN_KEEPALIVE int ringfall_active(const char* nameOrPath) {
    return nameOrPath && engine::Find(nameOrPath) ? 1 : 0;
}

// Where an active UI object is on the screen, in pointer pixels from the bottom-left, its text if it
// has one, and whether the button a tap on it reaches (its own or its nearest parent's) takes taps:
// {"found":true,"x":..,"y":..,"w":..,"h":..,"text":"..","interactable":true}. A test taps the middle.
EMSCRIPTEN_KEEPALIVE const char* ringfall_ui(const char* nameOrPath) {
    using namespace engine;
    std::string& o = P().text;
    GameObject* object = nameOrPath ? Find(nameOrPath) : nullptr;
    RectTransform* rt = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rt) return (o = "{\"found\":false}").c_str();
    Rect r = rt->screenRect();
    o = "{\"found\":true,\"x\":" + Number(r.x) + ",\"y\":" + Number(r.y) + ",\"w\":" + Number(r.width) +
        ",\"h\":" + Number(r.height);
    if (Text* text = object->GetComponentInChildren<Text>()) {
        o += ",\"text\":";
        AppendString(o, text->text);
    }
    for (const GameObject* holder = object; holder; holder = holder->parent()) {
        if (const Button* button = holder->GetComponent<Button>()) {
            o += std::string(",\"interactable\":") + (button->interactable ? "true" : "false");
            break;
        }
    }
    o += "}";
    return o.c_str();
}

// An active object's world position and rotation (a quaternion w, x, y, z), and its yaw about the
// vertical axis in degrees: {"found":true,"position":[..],"rotation":[..],"yaw":..}.
EMSCRIPTEN_KEEPALIVE const char* ringfall_transform(const char* nameOrPath) {
    using namespace engine;
    std::string& o = P().text;
    GameObject* object = nameOrPath ? Find(nameOrPath) : nullptr;
    if (!object) return (o = "{\"found\":false}").c_str();
    glm::vec3 p = object->transform().position();
    glm::quat q = object->transform().rotation();
    glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    o = "{\"found\":true,\"position\":[" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + "],\"rotation\":[" +
        Number(q.w) + "," + Number(q.x) + "," + Number(q.y) + "," + Number(q.z) + "],\"yaw\":" + Number(yaw) + "}";
    return o.c_str();
}

// The settings value under key as each typed getter reads it, with -1/-1.5/"?" as the defaults, so
// a test can tell a stored value from a default and see a type mismatch read as the default.
EMSCRIPTEN_KEEPALIVE const char* ringfall_setting(const char* key) {
    using namespace engine;
    std::string& o = P().text;
    std::string k = key ? key : "";
    o = "{\"has\":" + std::string(Settings::HasKey(k) ? "true" : "false");
    o += ",\"int\":" + std::to_string(Settings::GetInt(k, -1));
    o += ",\"float\":" + Number(Settings::GetFloat(k, -1.5f));
    o += ",\"string\":";
    AppendString(o, Settings::GetString(k, "?"));
    o += "}";
    return o.c_str();
}

}  // extern "C"
