/*
 * Draws a bundle's widgets as PNG files in one folder and writes an HTML page that shows them.
 * writeGallery passes over the request twice, first for the current entry of each family in light
 * and dark, then for the timelines entry by entry, and records each picture once its file is
 * written. That list is what galleryIndexHTML turns into the page, which is written last, and what
 * the caller gets back. The first failure ends the run and is returned; files written before it
 * stay in the folder.
 */
#include "widgets/host/gallery.h"

#include "widgets/host/render.h"
#include "widgets/model/rfc3339.h"
#include "widgets/paint/picture_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace host {
namespace {

// "app.tavlin.todos" gives "todos".
std::string shortKind(std::string_view kind) {
    const std::size_t dot = kind.rfind('.');
    return std::string(dot == std::string_view::npos ? kind : kind.substr(dot + 1));
}

std::string escapeHTML(std::string_view text) {
    std::string out;
    // One pass over the input, so the ampersands it adds are not escaped again: "a<b&c" gives
    // "a&lt;b&amp;c". Single quotes pass unchanged, so an attribute holding the result must be in
    // double quotes, as the page's are.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string momentText(platform::Instant moment) {
    // A moment that cannot be formatted shows as "?" instead of costing the whole page.
    return model::formatInstant(moment).value_or("?");
}

} // namespace

platform::Result<std::vector<GalleryPicture>, std::string>
writeGallery(const GalleryRequest& request, RenderCaches& caches) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder(request.folder);
    fs::create_directory(folder, error); // only the last folder, as a picture's must exist
    // A folder that is already there is no error, so a gallery can be written again over an old
    // one. The second test catches a path that exists as something other than a folder.
    if (error || !fs::is_directory(folder)) {
        return platform::Err{"cannot make the folder " + request.folder +
                             (error ? ": " + error.message() : "")};
    }

    std::vector<GalleryPicture> pictures;
    auto draw = [&](const GalleryWidget& widget, WidgetFamily family, Appearance appearance,
                    const ViewEntry& entry, bool fromTimeline,
                    std::string file) -> platform::Result<void, std::string> {
        RenderSettings settings;
        settings.appearance = appearance;
        settings.scale = request.scale;
        auto written = renderToFile(entry.view, family, settings, (folder / file).string(), caches);
        if (!written) {
            return written;
        }
        // Reached only when the file was written, so the list never names a picture that failed.
        // The name is moved only here because the path above is built from it.
        pictures.push_back(
            {std::move(file), widget.kind, family, appearance, entry.date, fromTimeline});
        return {};
    };

    std::size_t timelineLength = 0;
    for (const GalleryWidget& widget : request.widgets) {
        for (const auto& [family, timeline] : widget.timelines) {
            // The longest timeline of any family, though the second pass shows one family per
            // kind, so that pass must check its index against the timeline it picked.
            timelineLength = std::max(timelineLength, timeline.entries.size());
            // front() below needs at least one entry.
            if (timeline.entries.empty()) {
                continue;
            }
            for (Appearance appearance : {Appearance::light, Appearance::dark}) {
                std::string file = shortKind(widget.kind) + "-" + std::string(familyName(family)) +
                                   "-" + std::string(appearanceName(appearance)) + ".png";
                TAVLIN_RETURN_IF_ERROR(draw(widget, family, appearance, timeline.entries.front(),
                                            false, std::move(file)));
            }
        }
    }
    // The timeline, as the host would show it through the day: each kind in its medium size.
    for (std::size_t i = 0; i < timelineLength; ++i) {
        // The entry index is the outer loop, so the page puts the kinds' first entries together,
        // then their second ones. Entries sharing an index may still differ in date.
        for (const GalleryWidget& widget : request.widgets) {
            if (widget.timelines.empty()) {
                continue;
            }
            auto shown =
                std::find_if(widget.timelines.begin(), widget.timelines.end(),
                             [](const auto& t) { return t.first == WidgetFamily::systemMedium; });
            // Without a medium family the first one offered stands in; it exists because widgets
            // with no timelines were skipped above.
            if (shown == widget.timelines.end()) {
                shown = widget.timelines.begin();
            }
            const auto& [family, timeline] = *shown;
            // With timelines of three and five entries, the shorter one drops out from i = 3 while
            // the other goes on.
            if (i >= timeline.entries.size()) {
                continue;
            }
            // Numbered from 1. The prefix keeps the name apart from the first pass, which may
            // already have drawn the same first entry in light.
            std::string file = "timeline-" + std::to_string(i + 1) + "-" + shortKind(widget.kind) +
                               "-" + std::string(familyName(family)) + ".png";
            TAVLIN_RETURN_IF_ERROR(draw(widget, family, Appearance::light, timeline.entries[i],
                                        true, std::move(file)));
        }
    }

    // The page is replaced as its pictures are: whole, or not at all.
    TAVLIN_RETURN_IF_ERROR(
        writePictureFile((folder / "index.html").string(), galleryIndexHTML(pictures)));
    return pictures;
}

std::string galleryIndexHTML(const std::vector<GalleryPicture>& pictures) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Tavlin widgets</title>\n<style>\n"
        "body{font-family:Inter,sans-serif;background:#8a8f98;margin:24px;color:#111}\n"
        "h2{font-size:15px;margin:28px 0 10px}\n"
        ".grid{display:flex;flex-wrap:wrap;gap:18px;align-items:flex-start}\n"
        "figure{margin:0}figcaption{font-size:11px;margin-top:4px;line-height:1.4}\n"
        "</style>\n</head>\n<body>\n";
    bool inTimeline = false;
    bool open = false;
    for (const GalleryPicture& picture : pictures) {
        // A section starts at the first picture and wherever fromTimeline changes, so the list
        // must keep the two groups together or headings would repeat. The open flag is needed
        // because inTimeline starts false, which alone would give a leading current picture no
        // heading or grid.
        if (!open || picture.fromTimeline != inTimeline) {
            if (open) {
                html += "</div>\n";
            }
            inTimeline = picture.fromTimeline;
            html += inTimeline ? "<h2>Timeline entries</h2>\n" : "<h2>Every widget now</h2>\n";
            html += "<div class=\"grid\">\n";
            open = true;
        }
        const std::string file = escapeHTML(picture.file);
        // Pictures are drawn at twice or thrice the point size; show them at point size.
        const double width = picture.family == WidgetFamily::systemSmall ? 170 : 364;
        // Cast to int because to_string on a double would print "170.000000".
        html += "<figure><img src=\"" + file + "\" width=\"" +
                std::to_string(static_cast<int>(width)) + "\" alt=\"" + file + "\"><figcaption>" +
                escapeHTML(picture.kind) + " · " + std::string(familyName(picture.family)) + " · " +
                std::string(appearanceName(picture.appearance)) + "<br>" +
                escapeHTML(momentText(picture.moment)) + "</figcaption></figure>\n";
    }
    // With no pictures no grid was opened, and the page has an empty body.
    if (open) {
        html += "</div>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

} // namespace host
