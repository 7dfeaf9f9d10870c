// The WebAssembly entry: what the page and its worker call. Each call catches the system's
// errors and hands back their message, so that no exception crosses into JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <string>
#include <vector>

#include "numeric/error.h"
#include "numeric/number_text.h"
#include "render/render_view.h"
#include "view/parameters.h"
#include "web/src/bitmap_decoder.h"

namespace terrella::web {
namespace {

using emscripten::val;

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;

std::vector<std::uint8_t> BytesOf(const val& array) {
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

// The result of a call: {error: message} or {error: ""} with what the call gives.
val Outcome(const std::string& error) {
    val result = val::object();
    result.set("error", error);
    return result;
}

// A picture as RGBA bytes for ImageData (alpha 255), top row first.
std::vector<std::uint8_t> RgbaOf(const Picture& picture) {
    std::vector<std::uint8_t> rgba(std::size_t(picture.Width()) * picture.Height() * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* in = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x, out += 4) {
            out[0] = in[3 * x + 2];
            out[1] = in[3 * x + 1];
            out[2] = in[3 * x];
            out[3] = 255;
        }
    }
    return rgba;
}

// The kind of a picture file by its name's extension, in any case of letters, with the
// desktop loader's messages for the others.
val PictureKind(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::string lower = extension;
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    val result = Outcome("");
    if (lower == "bmp" || lower == "png") {
        result.set("kind", lower);
    } else if (lower == "wmf" || lower == "emf") {
        result.set("error", "Metafile pictures (." + extension + ") cannot be shown on this platform");
    } else {
        result.set("error", "Unknown picture file extension (." + extension + ")");
    }
    return result;
}

// A PNG's size stands in its first chunk: checked before the picture is decoded.
std::string CheckPngHeader(const val& head) {
    const std::vector<std::uint8_t> b = BytesOf(head);
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin()) ||
        std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return "";
    auto big32 = [&](int at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    try {
        CheckPictureSize(big32(16), big32(20));
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

std::string PngNotValid() { return kPngNotValid; }

// SetY2: the upper world limit from the three texts, as the panel shows it.
val DerivedY2Text(const std::string& x1, const std::string& x2, const std::string& y1) {
    val result = Outcome("");
    try {
        TDraw3D view;
        view.ViewPicture = Picture(kViewWidth, kViewHeight);
        result.set("text", NumberToText(ReadWorldWindow(view, x1, x2, y1), 4, 2));
    } catch (const Error& e) {
        result.set("error", std::string(e.what()));
    }
    return result;
}

// The invalid-number cue of the desktop panel: empty for a valid number, else what a
// render uses instead.
std::string InvalidNumberCue(const std::string& text) {
    try {
        const NumberReading reading = TextToNumber(text);
        if (reading.valid) return "";
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", reading.value);
        return std::string("Not a valid number: ") + value + " is used";
    } catch (const Error& e) {
        return e.what();
    }
}

// What the pass asks of the page, passed on to a JavaScript object.
class PageHost : public RenderHost {
public:
    explicit PageHost(val host) : host_(std::move(host)) {}
    void SetGaugeVisible(bool visible) override { host_.call<void>("gaugeVisible", visible); }
    void SetProgress(int percent) override { host_.call<void>("progress", percent); }
    void ShowView() override { host_.call<void>("showView"); }
    void Repaint() override { host_.call<void>("repaint"); }

private:
    val host_;
};

// One view and its two pictures: what the worker renders with.
class Session {
public:
    Session() { view_.ViewPicture = Picture(kViewWidth, kViewHeight); }

    // Loads a bitmap file's bytes into "texture" or "background".
    std::string LoadBitmap(const std::string& slot, const val& bytes) {
        try {
            const std::vector<std::uint8_t> b = BytesOf(bytes);
            SlotOf(slot) = DecodeBitmap(b.data(), b.size());
        } catch (const Error& e) {
            return e.what();
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        }
        return "";
    }

    // Takes a decoded PNG's RGBA bytes (the alpha dropped, the colour under it kept).
    std::string LoadRgba(const std::string& slot, int width, int height, const val& rgba) {
        try {
            CheckPictureSize(width, height);
            const std::vector<std::uint8_t> in = BytesOf(rgba);
            Picture picture(width, height);
            for (int y = 0; y < height; ++y) {
                std::uint8_t* out = picture.ScanLine(y);
                const std::uint8_t* from = in.data() + std::size_t(y) * width * 4;
                for (int x = 0; x < width; ++x) {
                    out[3 * x] = from[4 * x + 2];
                    out[3 * x + 1] = from[4 * x + 1];
                    out[3 * x + 2] = from[4 * x];
                }
            }
            SlotOf(slot) = std::move(picture);
        } catch (const Error& e) {
            return e.what();
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        }
        return "";
    }

    int Width(const std::string& slot) { return SlotOf(slot).Width(); }
    int Height(const std::string& slot) { return SlotOf(slot).Height(); }

    // The picture of a slot ("texture", "background", "view") as RGBA, valid until the next call.
    val Rgba(const std::string& slot) {
        rgba_ = RgbaOf(SlotOf(slot));
        return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
    }

    // The view picture's own bytes (blue, green, red; rows of ViewStride() bytes), valid
    // until the next call: at every refresh the page copies them as they are and turns them
    // into RGBA on its own thread, so the pass loses no time to it.
    val ViewBytes() {
        const Picture& view = view_.ViewPicture;
        return val(emscripten::typed_memory_view(std::size_t(view.Stride()) * view.Height(), view.Bits()));
    }
    int ViewStride() const { return view_.ViewPicture.Stride(); }

    // "Start": the panel's texts into the view state, then the pass. Returns the message of
    // an error that ended it, empty when it ran to its end.
    std::string Render(const val& texts, const val& host) {
        ParameterTexts t;
        t.X1 = texts["X1"].as<std::string>();
        t.X2 = texts["X2"].as<std::string>();
        t.Y1 = texts["Y1"].as<std::string>();
        t.AlfaView = texts["AlfaView"].as<std::string>();
        t.BetaView = texts["BetaView"].as<std::string>();
        t.D = texts["D"].as<std::string>();
        t.AlfaLight = texts["AlfaLight"].as<std::string>();
        t.BetaLight = texts["BetaLight"].as<std::string>();
        PageHost page(host);
        try {
            RenderView(view_, t, PicturesOf(texture_, background_), page, counts_);
        } catch (const Error& e) {
            return e.what();
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        }
        return "";
    }

private:
    Picture& SlotOf(const std::string& slot) {
        if (slot == "texture") return texture_;
        if (slot == "background") return background_;
        return view_.ViewPicture;
    }

    TDraw3D view_;
    Picture texture_, background_;
    RenderCounts counts_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(terrella) {
    emscripten::function("pictureKind", &PictureKind);
    emscripten::function("checkPngHeader", &CheckPngHeader);
    emscripten::function("pngNotValid", &PngNotValid);
    emscripten::function("derivedY2Text", &DerivedY2Text);
    emscripten::function("invalidNumberCue", &InvalidNumberCue);
    emscripten::class_<Session>("Session")
        .constructor<>()
        .function("loadBitmap", &Session::LoadBitmap)
        .function("loadRgba", &Session::LoadRgba)
        .function("width", &Session::Width)
        .function("height", &Session::Height)
        .function("rgba", &Session::Rgba)
        .function("viewBytes", &Session::ViewBytes)
        .function("viewStride", &Session::ViewStride)
        .function("render", &Session::Render);
}

}  // namespace terrella::web
