// Reading layout files into element trees, with messages that say where a layout is wrong.
#include "platform/LayoutLoader.h"

#include <nlohmann/json.hpp>

#include <set>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/RawPicture.h"
#include "platform/Toggle.h"

namespace platform {

using base::Error;
using base::Result;
using base::Status;

namespace {

using nlohmann::json;

class Builder {
public:
    Builder(Engine& engine, std::string source) : engine_(engine),
                                                  source_(std::move(source)) {}

    Status elements(const json& list, Element& parent, const std::string& path)
    {
        if (!list.is_array()) return fail(path, "\"elements\"/\"children\" must be a list");
        for (const json& item : list) TRY(element(item, parent, path));
        return {};
    }

private:
    // The message names the file and the element's path.
    Error fail(const std::string& path, const std::string& what) const
    {
        return Error{source_ + ": " + (path.empty() ? std::string("top level") : "element \"" + path + "\"") + ": " + what};
    }

    Status checkKeys(const json& obj, const std::set<std::string>& allowed, const std::string& path,
        const std::string& where) const
    {
        if (!obj.is_object()) return fail(path, where + " must be an object");
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.count(it.key()))
                return fail(path, "unknown key \"" + it.key() + "\"" + (where.empty() ? "" : " in " + where));
        return {};
    }

    Result<float> number(const json& v, const std::string& path, const char* key) const
    {
        if (!v.is_number()) return fail(path, std::string("\"") + key + "\" must be a number");
        return v.get<float>();
    }

    Result<Vec2> vec(const json& v, const std::string& path, const char* key) const
    {
        if (v.is_number()) return Vec2{v.get<float>(), v.get<float>()};
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return fail(path, std::string("\"") + key + "\" must be [x, y]");
        return Vec2{v[0].get<float>(), v[1].get<float>()};
    }

    Result<bool> boolean(const json& v, const std::string& path, const char* key) const
    {
        if (!v.is_boolean()) return fail(path, std::string("\"") + key + "\" must be true or false");
        return v.get<bool>();
    }

    Result<std::string> text(const json& v, const std::string& path, const char* key) const
    {
        if (!v.is_string()) return fail(path, std::string("\"") + key + "\" must be a string");
        return v.get<std::string>();
    }

    // "anchor": one edge ("left") or a list (["left", "right"]); "all" is the four; "column" is left and right
    // capped at the laid-out width.
    Result<Anchors> anchors(const json& v, const std::string& path) const
    {
        const char* usage =
            "\"anchor\" is \"left\", \"right\", \"top\", \"bottom\", \"all\", \"column\" or a list of them";
        Anchors a;
        auto add = [&](const json& edge) -> Status {
            const std::string name = edge.is_string() ? edge.get<std::string>() : std::string();
            if (name == "left")
                a.left = true;
            else if (name == "right")
                a.right = true;
            else if (name == "top")
                a.top = true;
            else if (name == "bottom")
                a.bottom = true;
            else if (name == "all")
                a = {true, true, true, true, a.column};
            else if (name == "column")
                a.left = a.right = a.column = true;
            else
                return fail(path, usage);
            return {};
        };
        if (v.is_array()) {
            for (const json& edge : v) TRY(add(edge));
        } else {
            TRY(add(v));
        }
        return a;
    }

    Result<Color> color(const json& v, const std::string& path) const
    {
        if (v.is_string()) {
            if (auto c = Color::parse(v.get<std::string>())) return *c;
            return fail(path, "bad colour \"" + v.get<std::string>() + "\"");
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float p[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i) p[i] = TRY(number(v[i], path, "color"));
            return Color{p[0], p[1], p[2], p[3]};
        }
        return fail(path, "a colour is \"#RRGGBB[AA]\", a name or [r, g, b, a]");
    }

    Status element(const json& e, Element& parent, const std::string& parentPath)
    {
        static const std::set<std::string> keys{"name", "tag", "active", "position", "size", "pivot",
            "scale", "rotation", "alpha", "anchor", "catchPointer", "picture", "label",
            "rawPicture", "button", "toggle", "components", "children"};
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            return fail(parentPath, "every element needs a \"name\" string");
        const std::string name = e["name"].get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        TRY(checkKeys(e, keys, path, ""));
        Element& el = parent.addChild(name);
        if (e.contains("tag")) el.setTag(TRY(text(e["tag"], path, "tag")));
        if (e.contains("position")) el.setPosition(TRY(vec(e["position"], path, "position")));
        if (e.contains("size")) el.setSize(TRY(vec(e["size"], path, "size")));
        if (e.contains("pivot")) el.setPivot(TRY(vec(e["pivot"], path, "pivot")));
        if (e.contains("scale")) el.setScale(TRY(vec(e["scale"], path, "scale")));
        if (e.contains("rotation")) el.setRotation(TRY(number(e["rotation"], path, "rotation")));
        if (e.contains("alpha")) el.setAlpha(TRY(number(e["alpha"], path, "alpha")));
        if (e.contains("anchor")) el.setAnchors(TRY(anchors(e["anchor"], path)));

        if (e.contains("picture")) {
            const json& p = e["picture"];
            TRY(checkKeys(p, {"color", "image", "radius"}, path, "picture"));
            Picture& pic = el.add<Picture>();
            if (p.contains("color")) pic.setColor(TRY(color(p["color"], path)));
            if (p.contains("image")) {
                pic.setImage(TRY(text(p["image"], path, "image")));
                if (auto file = engine_.resources().picture(pic.image()); !file) return fail(path, file.error());
            }
            if (p.contains("radius")) pic.setCornerRadius(TRY(number(p["radius"], path, "radius")));
        }
        if (e.contains("rawPicture")) {
            const json& p = e["rawPicture"];
            TRY(checkKeys(p, {"color"}, path, "rawPicture"));
            RawPicture& raw = el.add<RawPicture>();
            if (p.contains("color")) raw.setColor(TRY(color(p["color"], path)));
        }
        if (e.contains("label")) TRY(label(e["label"], el, path));
        bool clickable = false;
        if (e.contains("button")) {
            const json& b = e["button"];
            TRY(checkKeys(b, {"usable"}, path, "button"));
            Button& button = el.add<Button>();
            if (b.contains("usable")) button.setUsable(TRY(boolean(b["usable"], path, "usable")));
            clickable = true;
        }
        if (e.contains("components")) {
            const json& list = e["components"];
            if (!list.is_array()) return fail(path, "\"components\" must be a list of names");
            for (const json& c : list) {
                const std::string kind = TRY(text(c, path, "components"));
                std::unique_ptr<Component> made = engine_.componentTypes().make(kind);
                if (!made) return fail(path, "unknown component \"" + kind + "\"");
                el.attach(std::move(made));
            }
        }
        el.setCatchesPointer(e.contains("catchPointer") ? TRY(boolean(e["catchPointer"], path, "catchPointer"))
                                                        : clickable || e.contains("toggle"));
        if (e.contains("children")) TRY(elements(e["children"], el, path));
        // After the children: a toggle's checkmark is usually one of them.
        if (e.contains("toggle")) {
            const json& t = e["toggle"];
            TRY(checkKeys(t, {"on", "checkmark", "caption", "captionOn"}, path, "toggle"));
            Toggle& toggle = el.add<Toggle>();
            if (t.contains("checkmark")) {
                const std::string mark = TRY(text(t["checkmark"], path, "checkmark"));
                Element* m = el.find(mark);
                if (!m) return fail(path, "no checkmark element \"" + mark + "\" below it");
                toggle.setCheckmark(m);
            }
            if (t.contains("caption") != t.contains("captionOn")) return fail(path, "\"caption\" and \"captionOn\" go together");
            if (t.contains("caption")) {
                const std::string name = TRY(text(t["caption"], path, "caption"));
                Element* c = el.find(name);
                Label* caption = c ? c->get<Label>() : nullptr;
                if (!caption) return fail(path, "no caption label \"" + name + "\" below it");
                toggle.setCaption(caption, TRY(color(t["captionOn"], path)));
            }
            if (t.contains("on")) toggle.setOn(TRY(boolean(t["on"], path, "on")));
        }
        if (e.contains("active")) el.setActive(TRY(boolean(e["active"], path, "active")));
        return {};
    }

    Status label(const json& l, Element& el, const std::string& path)
    {
        TRY(checkKeys(l, {"text", "size", "color", "font", "align", "valign", "wrap"}, path, "label"));
        Label& label = el.add<Label>();
        if (l.contains("text")) label.setText(TRY(text(l["text"], path, "text")));
        if (l.contains("size")) label.setFontSize(static_cast<int>(TRY(number(l["size"], path, "size"))));
        if (l.contains("color")) label.setColor(TRY(color(l["color"], path)));
        if (l.contains("font")) {
            label.setFont(TRY(text(l["font"], path, "font")));
            if (!engine_.fonts().has(label.font() + "-Regular")) return fail(path, "no font \"" + label.font() + "\" in fonts/");
        }
        HAlign h = label.hAlign();
        VAlign v = label.vAlign();
        if (l.contains("align")) {
            const std::string a = TRY(text(l["align"], path, "align"));
            if (a == "left")
                h = HAlign::Left;
            else if (a == "center")
                h = HAlign::Center;
            else if (a == "right")
                h = HAlign::Right;
            else
                return fail(path, "\"align\" is left, center or right");
        }
        if (l.contains("valign")) {
            const std::string a = TRY(text(l["valign"], path, "valign"));
            if (a == "top")
                v = VAlign::Top;
            else if (a == "middle")
                v = VAlign::Middle;
            else if (a == "bottom")
                v = VAlign::Bottom;
            else
                return fail(path, "\"valign\" is top, middle or bottom");
        }
        label.setAlignment(h, v);
        if (l.contains("wrap")) label.setWrap(TRY(boolean(l["wrap"], path, "wrap")) ? TextWrap::Wrap : TextWrap::Overflow);
        return {};
    }

    // Held by reference, so the engine must outlive the builder; it supplies pictures, fonts and
    // component types.
    Engine& engine_;
    // Starts every message made by fail(), so errors from nested elements still name their layout.
    std::string source_;
};

}  // namespace

Status buildLayoutFromText(Engine& engine, Element& root, std::string_view text, std::string_view source)
{
    json doc;
    // The JSON library reports a syntax error only by throwing; its message gives the byte.
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return Error{std::string(source) + ": " + e.what()};
    }
    if (!doc.is_object() || !doc.contains("elements")) return Error{std::string(source) + ": needs {\"elements\": [...]}"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "elements") return Error{std::string(source) + ": unknown key \"" + it.key() + "\""};
    return Builder(engine, std::string(source)).elements(doc["elements"], root, "");
}

// A name such as "home" reads the asset layouts/home.json. The lookup takes that relative name,
// while messages get the path joined to the resource root, so they point at the actual file.
Status buildLayout(Engine& engine, Element& root, std::string_view name)
{
    const std::string asset = "layouts/" + std::string(name) + ".json";
    const std::string text = TRY(engine.resources().text(asset));
    return buildLayoutFromText(engine, root, text, (engine.resources().root() / asset).string());
}

}  // namespace platform
