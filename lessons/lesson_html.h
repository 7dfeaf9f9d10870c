#pragma once
// A lesson's Markdown written out as HTML, from the Markdown reader's events: the small subset
// a step's text uses, every text escaped, and only plain web and mail links kept, so that the
// page can show it as it stands and the desktop as rich text.
#include <md4c.h>

#include <string>
#include <string_view>

namespace terrella {

class HtmlWriter {
public:
    explicit HtmlWriter(std::string* out) : out_(out) {}

    // Where the next events are written.
    void Into(std::string* out) { out_ = out; }

    void Enter(MD_BLOCKTYPE type, void* detail);
    void Leave(MD_BLOCKTYPE type, void* detail);
    void Enter(MD_SPANTYPE type, void* detail);
    void Leave(MD_SPANTYPE type, void* detail);
    void Text(MD_TEXTTYPE type, std::string_view text);

    static std::string_view AttributeText(const MD_ATTRIBUTE& attribute) { return {attribute.text, attribute.size}; }

private:
    void Escaped(std::string_view text);

    std::string* out_;
    // Inside an image: its description is its text, written as plain text.
    int imageDepth_ = 0;
};

}  // namespace terrella
