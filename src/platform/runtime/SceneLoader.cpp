/*
 * Turns scene text into objects that refer to each other, and copies an existing hierarchy with
 * its inner references moved to the copies. Build wraps BuildChecked, which goes over the object
 * list four times: objects, parents, components, field values. Each pass relies on what the one
 * before has made, so the order matters: a field can name an object further down the list only
 * because the objects and components already exist. CloneHierarchy likewise copies first and mends
 * references afterwards. Both gather objects in a local list and hand it to the caller only on
 * success.
 */
#include "platform/runtime/SceneLoader.h"

#include <unordered_map>

#include "platform/runtime/Assets.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Maps the ids of one file to the objects built from it. It holds plain pointers, so it is of use
// only while the build's own list keeps those objects.
class IdTable final : public LoadContext {
  public:
    std::unordered_map<long long, SceneObject*> byId;
    SceneObject* ObjectById(long long id) const override {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }
};

// Names an object for error messages, by id if it has a usable one, else by its position counted
// from 0: the third entry without an id reads "object #2". It runs before the entry has been
// checked, so it tests each kind itself.
std::string Describe(const std::string& source, const Json& entry, size_t index) {
    std::string where = source + ": object ";
    if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer()) {
        where += std::to_string(entry["id"].get<long long>());
    } else {
        where += "#" + std::to_string(index);
    }
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
        where += " '" + entry["name"].get<std::string>() + "'";
    }
    return where;
}

// Keys left out keep the value the rect already has. Entries before a bad one have been written by
// then, so after a false the rect is half read.
bool ReadRect(const Json& j, WidgetRect& rect, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    struct Entry {
        const char* key;
        Vector2* target;
    } entries[] = {{"anchorMin", &rect.anchorMin},
                   {"anchorMax", &rect.anchorMax},
                   {"pivot", &rect.pivot},
                   {"size", &rect.extraSize},
                   {"position", &rect.anchorOffset}};
    for (auto& e : entries) {
        if (!j.contains(e.key)) continue;
        // Reads exactly two numbers, starting at x and running on into y of the same vector.
        if (!ReadFloats(j[e.key], &e.target->x, 2, 2, error)) {
            error = std::string(e.key) + ": " + error;
            return false;
        }
    }
    return true;
}

}  // namespace

bool SceneLoader::ReadSceneFile(const std::string& name, std::string& text, std::string& error) {
    auto path = Assets::PathOf("scenes", name, ".json");
    if (!path) {
        error = "scene '" + name + "': not a valid scene name";
        return false;
    }
    if (!Assets::ReadText(*path, text)) {
        error = "scene '" + name + "': cannot read " + path->string();
        return false;
    }
    return true;
}

// The exception may come from any depth of BuildChecked; its local objects are freed on the way
// out, and the caller gets false with a message, as for any other failure.
bool SceneLoader::Build(World& world, const std::string& source, std::string_view text,
                        std::vector<std::unique_ptr<SceneObject>>& out, std::string& error) {
    // Every field is checked before it is read; should one slip through, the scene still
    // fails with its file named instead of ending the game.
    try {
        return BuildChecked(world, source, text, out, error);
    } catch (const Json::exception& e) {
        out.clear();
        error = "scenes/" + source + ".json: a field has the wrong kind (" + e.what() + ")";
        return false;
    }
}

bool SceneLoader::BuildChecked(World& world, const std::string& source, std::string_view text,
                               std::vector<std::unique_ptr<SceneObject>>& out, std::string& error) {
    std::string file = "scenes/" + source + ".json";
    // With exceptions turned off, broken text comes back as a discarded value, which has to be
    // tested before anything else is asked of the document.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": expected an object with a list \"objects\"";
        return false;
    }
    const Json& list = doc["objects"];
    std::vector<std::unique_ptr<SceneObject>> built;
    IdTable ids;
    // Returns false so that a check can report and leave in one statement. The objects built so
    // far are dropped here and out is not touched.
    auto fail = [&](const std::string& message) {
        error = message;
        built.clear();
        return false;
    };

    // Pass 1: objects, their identity and placement.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = Describe(file, e, i);
        // This has to come before the lookups below, since a key can only be asked of an object.
        // On a const Json, operator[] also needs the key to be there, hence a contains before each
        // use.
        if (!e.is_object()) return fail(where + ": expected an object");
        if (!e.contains("id") || !e["id"].is_number_integer())
            return fail(where + ": field 'id': expected a whole number");
        long long id = e["id"].get<long long>();
        // Ids must be unique, or a reference to one of them would depend on which object came
        // last.
        if (ids.byId.count(id)) return fail(where + ": field 'id': used twice");
        // Each identity field is checked for its kind: a null or a list where a text belongs
        // is the file's fault, reported, never a crash.
        for (const char* key : {"name", "tag"}) {
            if (e.contains(key) && !e[key].is_string())
                return fail(where + ": field '" + key + "': expected a text");
        }
        for (const char* key : {"active", "template"}) {
            if (e.contains(key) && !e[key].is_boolean())
                return fail(where + ": field '" + key + "': expected true or false");
        }
        if (e.contains("layer") && !e["layer"].is_number_integer())
            return fail(where + ": field 'layer': expected a whole number");
        std::string name = e.value("name", std::string("SceneObject"));
        auto object = std::make_unique<SceneObject>(world, name);
        std::string err;
        if (e.contains("tag")) object->tag = e["tag"].get<std::string>();
        if (e.contains("layer")) {
            long long layer = e["layer"].get<long long>();
            // The range is tested on the wide value, before the cast: 4294967299 cut down to 32
            // bits would otherwise pass as layer 3.
            if (layer < 0 || layer > 31) return fail(where + ": field 'layer': must be 0 to 31");
            object->layer = static_cast<int>(layer);
        }
        if (e.contains("active")) object->liveSelf_ = e["active"].get<bool>();
        if (e.contains("template")) object->isTemplate_ = e["template"].get<bool>();
        Transform& t = object->transform();
        if (e.contains("position") && !ReadFloats(e["position"], &t.localPosition.x, 3, 3, err))
            return fail(where + ": field 'position': " + err);
        if (e.contains("rotation") &&
            !FieldCodec<Quaternion>::Read(e["rotation"], t.localRotation, ids, err))
            return fail(where + ": field 'rotation': " + err);
        if (e.contains("scale") && !ReadFloats(e["scale"], &t.relativeScale.x, 3, 3, err))
            return fail(where + ": field 'scale': " + err);
        if (e.contains("rect") && !ReadRect(e["rect"], object->EnsureWidgetRect(), err))
            return fail(where + ": field 'rect': " + err);
        // The id is entered only once the whole entry has been read. Moving the pointer into the
        // list leaves the object where it is, so the table stays right as the list grows.
        ids.byId[id] = object.get();
        built.push_back(std::move(object));
    }

    // Pass 2: parents, in file order so siblings keep the file's order.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        // No parent, or null, leaves the object a root. Null is skipped here because a null from
        // ResolveObjectId below counts as an error.
        if (!e.contains("parent") || e["parent"].is_null()) continue;
        std::string err;
        SceneObject* parent = ResolveObjectId(e["parent"], ids, err);
        if (!parent) return fail(Describe(file, e, i) + ": field 'parent': " + err);
        // Tested against the links made so far, so the link that would close the loop is the one
        // refused. If 1 names 2 as parent and 2 names 1, the first link is made and the error
        // names object 2.
        if (parent->transform().IsChildOf(built[i]->transform()))
            return fail(Describe(file, e, i) + ": field 'parent': makes a cycle");
        built[i]->transform().SetParent(&parent->transform(), false);
    }

    // Pass 3: components, all created before any field is read so references find them.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        if (!e.contains("components")) continue;
        std::string where = Describe(file, e, i);
        if (!e["components"].is_array())
            return fail(where + ": field 'components': expected a list");
        for (const Json& c : e["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return fail(where + ": a component without a \"type\"");
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Find(typeName);
            if (!info) return fail(where + ": unknown component type '" + typeName + "'");
            // Adds one component per entry, in file order; pass 4 counts on that to match entries
            // with components by position.
            Component* added = built[i]->Attach(info->create());
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    return fail(where + ": " + typeName + ".enabled: expected true or false");
                ComponentAccess::SetEnabledRaw(*added, c["enabled"].get<bool>());
            }
        }
    }

    // Pass 4: field values.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        if (!e.contains("components")) continue;
        std::string where = Describe(file, e, i);
        const auto& components = built[i]->components();
        size_t k = 0;
        for (const Json& c : e["components"]) {
            // The index moves on before the check for fields, so an entry without any still uses
            // up its place. Otherwise the next entry's values would go to the wrong component.
            Component& component = *components[k++];
            if (!c.contains("fields")) continue;
            const TypeInfo& info = *component.Type();
            if (!c["fields"].is_object())
                return fail(where + ": " + info.name + ": \"fields\" must be an object");
            for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) {
                const FieldInfo* field = info.FindField(it.key());
                // A field that exists but is not open to scene files gets the same error as an
                // unknown name.
                if (!field || !field->inScene)
                    return fail(where + ": " + info.name + "." + it.key() + ": no such field");
                std::string err;
                if (!field->read(component, it.value(), ids, err))
                    return fail(where + ": " + info.name + "." + it.key() + ": " + err);
            }
        }
    }

    out = std::move(built);
    return true;
}

// Returns the copied root, which is owned by out along with the rest of the copies. On failure it
// returns null, sets error and leaves out as it was.
SceneObject* SceneLoader::CloneHierarchy(World& world, const SceneObject& original,
                                         std::vector<std::unique_ptr<SceneObject>>& out,
                                         std::string& error) {
    // From each original object or component to its copy. Both kinds derive from Alive, so one map
    // serves references to either.
    std::unordered_map<const Alive*, Alive*> map;
    std::vector<std::unique_ptr<SceneObject>> copies;

    // Objects and components, parents before children.
    struct Item {
        const SceneObject* source;
        SceneObject* parentCopy;
    };
    // A stack of its own in place of recursion. An item is pushed only after its parent's copy
    // exists, so parentCopy is null for the root alone.
    std::vector<Item> stack{{&original, nullptr}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const SceneObject& src = *item.source;
        auto copy =
            std::make_unique<SceneObject>(world, item.parentCopy ? src.name : src.name + "(Clone)");
        copy->tag = src.tag;
        copy->layer = src.layer;
        copy->liveSelf_ = src.liveSelf_;
        // The root's copy drops the template flag, which would keep it from ever becoming active;
        // templates nested below stay templates.
        copy->isTemplate_ = item.parentCopy ? src.isTemplate_ : false;
        copy->transform().localPosition = src.transform().localPosition;
        copy->transform().localRotation = src.transform().localRotation;
        copy->transform().relativeScale = src.transform().relativeScale;
        if (src.rect_) copy->EnsureWidgetRect() = *src.rect_;
        if (item.parentCopy) copy->transform().SetParent(&item.parentCopy->transform(), false);
        map[&src] = copy.get();
        for (const auto& c : src.components()) {
            // A component on its way out is neither copied nor entered in the map, so a reference
            // to it is left as it is.
            if (c->IsDestroyQueued()) continue;
            const TypeInfo* info = c->Type();
            if (!info || !info->clone) {
                error = "component " + std::string(c->TypeName()) + " on '" + src.name +
                        "' cannot be copied";
                return nullptr;
            }
            Component* added = copy->Attach(info->clone(*c));
            map[c.get()] = added;
        }
        SceneObject* raw = copy.get();
        copies.push_back(std::move(copy));
        const auto& children = src.transform().children();
        // Pushed last to first, because the stack gives back the newest first: children A, B go on
        // as B, A and come off as A, B, which keeps the sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({&(*it)->sceneObject(), raw});
    }

    // References into the copied hierarchy now point at the copies.
    RemapFn remap = [&map](Alive* target) -> Alive* {
        auto it = map.find(target);
        return it == map.end() ? target : it->second;
    };
    for (auto& copy : copies) {
        for (const auto& c : copy->components()) {
            c->Type()->ForEachField([&](const FieldInfo& f) { f.remap(*c, remap); });
        }
    }
    // The root was the first item taken off the stack, so its copy is at the front. It is fetched
    // before the list is moved away.
    SceneObject* root = copies.front().get();
    out = std::move(copies);
    return root;
}

}  // namespace bt
