/*
 * Appends HTML to the string last given to Into, event by event, without building a tree. What
 * Enter opens, the Leave of the same type closes, so the caller must pass on both to keep the tags
 * paired; Text fills what lies between. The one thing remembered across events is imageDepth_:
 * while it is above zero, the span forms of Enter and Leave write no tags, and only the picture's
 * description comes out.
 */
#include "lessons/lesson_html.h"

namespace terrella {
namespace {

// A link the page may follow: the web, mail, or a place in the page. Anything else (a
// "javascript:" address above all) loses its link and keeps its text.
bool SafeLink(std::string_view target) {
    for (const std::string_view scheme : {"https://", "http://", "mailto:", "#"})
        if (target.substr(0, scheme.size()) == scheme) return true;
    return false;
}

}  // namespace

// Serves both text and the href value. The single quote is left as it is, so an attribute filled
// from here must stand in double quotes. "a?b=1&c" comes out as "a?b=1&amp;c".
void HtmlWriter::Escaped(std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': *out_ += "&amp;"; break;
            case '<': *out_ += "&lt;"; break;
            case '>': *out_ += "&gt;"; break;
            case '"': *out_ += "&quot;"; break;
            default: *out_ += c;
        }
    }
}

void HtmlWriter::Enter(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
        case MD_BLOCK_QUOTE: *out_ += "<blockquote>\n"; break;
        case MD_BLOCK_UL: *out_ += "<ul>\n"; break;
        case MD_BLOCK_OL: {
            // A list that starts at 1 needs no attribute; one that starts at 3 gives <ol
            // start="3">, so that the page counts as the source does.
            const unsigned start = static_cast<const MD_BLOCK_OL_DETAIL*>(detail)->start;
            *out_ += start == 1 ? std::string("<ol>\n") : "<ol start=\"" + std::to_string(start) + "\">\n";
            break;
        }
        case MD_BLOCK_LI: *out_ += "<li>"; break;
        case MD_BLOCK_HR: *out_ += "<hr>\n"; break;
        case MD_BLOCK_H:
            *out_ += "<h" + std::to_string(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level) + ">";
            break;
        case MD_BLOCK_CODE: *out_ += "<pre><code>"; break;
        case MD_BLOCK_P: *out_ += "<p>"; break;
        case MD_BLOCK_TABLE: *out_ += "<table>\n"; break;
        case MD_BLOCK_THEAD: *out_ += "<thead>\n"; break;
        case MD_BLOCK_TBODY: *out_ += "<tbody>\n"; break;
        case MD_BLOCK_TR: *out_ += "<tr>"; break;
        case MD_BLOCK_TH: *out_ += "<th>"; break;
        case MD_BLOCK_TD: *out_ += "<td>"; break;
        case MD_BLOCK_DOC:
        case MD_BLOCK_HTML: break;
    }
}

void HtmlWriter::Leave(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
        case MD_BLOCK_QUOTE: *out_ += "</blockquote>\n"; break;
        case MD_BLOCK_UL: *out_ += "</ul>\n"; break;
        case MD_BLOCK_OL: *out_ += "</ol>\n"; break;
        case MD_BLOCK_LI: *out_ += "</li>\n"; break;
        case MD_BLOCK_H:
            *out_ += "</h" + std::to_string(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level) + ">\n";
            break;
        case MD_BLOCK_CODE: *out_ += "</code></pre>\n"; break;
        case MD_BLOCK_P: *out_ += "</p>\n"; break;
        case MD_BLOCK_TABLE: *out_ += "</table>\n"; break;
        case MD_BLOCK_THEAD: *out_ += "</thead>\n"; break;
        case MD_BLOCK_TBODY: *out_ += "</tbody>\n"; break;
        case MD_BLOCK_TR: *out_ += "</tr>\n"; break;
        case MD_BLOCK_TH: *out_ += "</th>"; break;
        case MD_BLOCK_TD: *out_ += "</td>"; break;
        // <hr> holds nothing and was complete in Enter.
        case MD_BLOCK_HR:
        case MD_BLOCK_DOC:
        case MD_BLOCK_HTML: break;
    }
}

void HtmlWriter::Enter(MD_SPANTYPE type, void* detail) {
    // A picture inside a picture's description raises the depth to 2 and its end brings it back to
    // 1, so tags return only after the outer picture closes.
    if (imageDepth_ > 0) {
        if (type == MD_SPAN_IMG) ++imageDepth_;
        return;
    }
    switch (type) {
        case MD_SPAN_EM: *out_ += "<em>"; break;
        case MD_SPAN_STRONG: *out_ += "<strong>"; break;
        case MD_SPAN_CODE: *out_ += "<code>"; break;
        case MD_SPAN_DEL: *out_ += "<del>"; break;
        case MD_SPAN_U: *out_ += "<u>"; break;
        case MD_SPAN_A: {
            const std::string_view target = AttributeText(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href);
            // A refused target still opens a bare <a>, because Leave writes </a> for every link
            // and is not told which kind was opened.
            if (SafeLink(target)) {
                *out_ += "<a href=\"";
                Escaped(target);
                *out_ += "\">";
            } else {
                *out_ += "<a>";
            }
            break;
        }
        // A picture's description stands for it: a lesson's pictures are the view's.
        case MD_SPAN_IMG: imageDepth_ = 1; break;
        // A figure the program computes.
        case MD_SPAN_WIKILINK: *out_ += "<strong class=\"figure\">"; break;
        case MD_SPAN_LATEXMATH:
        case MD_SPAN_LATEXMATH_DISPLAY: break;
    }
}

void HtmlWriter::Leave(MD_SPANTYPE type, void*) {
    // Stands before the switch so that the outer picture's own end brings the depth back to 0.
    if (imageDepth_ > 0) {
        if (type == MD_SPAN_IMG) --imageDepth_;
        return;
    }
    switch (type) {
        case MD_SPAN_EM: *out_ += "</em>"; break;
        case MD_SPAN_STRONG: *out_ += "</strong>"; break;
        case MD_SPAN_CODE: *out_ += "</code>"; break;
        case MD_SPAN_DEL: *out_ += "</del>"; break;
        case MD_SPAN_U: *out_ += "</u>"; break;
        case MD_SPAN_A: *out_ += "</a>"; break;
        case MD_SPAN_WIKILINK: *out_ += "</strong>"; break;
        case MD_SPAN_IMG:
        case MD_SPAN_LATEXMATH:
        case MD_SPAN_LATEXMATH_DISPLAY: break;
    }
}

void HtmlWriter::Text(MD_TEXTTYPE type, std::string_view text) {
    switch (type) {
        case MD_TEXT_NULLCHAR: *out_ += "\xEF\xBF\xBD"; break;
        // A description is plain text, so a break inside one becomes a space.
        case MD_TEXT_BR: *out_ += imageDepth_ > 0 ? " " : "<br>\n"; break;
        case MD_TEXT_SOFTBR: *out_ += imageDepth_ > 0 ? " " : "\n"; break;
        // The reader has checked its form ("&name;", "&#123;", "&#x1F;"): written as it stands.
        case MD_TEXT_ENTITY: *out_ += text; break;
        // Code comes here too, and its angle brackets are escaped like any others.
        default: Escaped(text);
    }
}

}  // namespace terrella
