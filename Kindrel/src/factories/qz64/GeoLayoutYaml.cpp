// The geometry layout's modding file: a tree of named commands, each a map of its
// fields with its child lists under "Child" or "Children". The file holds no offsets:
// reading it lays the commands out anew, each at the next multiple of 8 behind the
// one before (8 more behind a Skinning command), children right behind their parent.
#include "factories/qz64/GeoLayoutFactory.h"

#include "factories/qz64/ModdingYaml.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace QZ64 {

namespace {

// Depth 0 is the root list. The limit also ends the writing of a layout whose child offsets lead
// back to a command already being written, which would otherwise recurse without end.
constexpr size_t kMaxGeoDepth = 64;
// The largest layout image a modding file may lay out.
constexpr uint64_t kMaxGeoImageBytes = uint64_t { 16 } << 20;
// The length of a selector's Children list becomes its count field, so the list is capped before
// that number is stored.
constexpr uint32_t kMaxSelectorOptions = 65535;
constexpr uint32_t kMaxIds = 255;

using CommandsByPosition = std::map<uint32_t, const GeoCommand*>;

// The commands the file holds so far: a chain reached from several places is written
// out at each of them, so the count is kept against kGeoMaxCommands.
struct EmitBudget {
    size_t written = 0;
    // The chains left out below the depth limit: how many, and where the first starts.
    size_t cuts = 0;
    // Only meaningful when cuts isn't 0, since 0 is also the position of a real command.
    uint32_t firstCut = 0;

    // Counts one command before it is accepted: command number kGeoMaxCommands still passes and
    // the one after it throws. CountGeoChain is the only caller, so the throw comes before any
    // YAML is emitted.
    void Take() {
        if (++written > kGeoMaxCommands) {
            throw std::length_error(fmt::format(
                "the modding file would hold more than {} commands (chains shared between several places are "
                "written out at each)",
                kGeoMaxCommands));
        }
    }
};

// Decides between a single "Child" list and a "Children" list of lists. The writer and the reader
// both ask here, so they agree on the key. A selector is ruled out whatever its fixed count,
// because its children follow its options: even with one option it is written under "Children".
bool HasOneChildField(const GeoCommand& command) {
    return command.opcode != kGeoSelector && GeoFixedChildCount(command.opcode) == 1;
}

// Slots behind the fixed fields are a selector's options. They are U32, matching the uint32_t
// zeros ReadGeoCommand appends for them.
GeoKind SlotKind(const GeoCommand& command, size_t slot) {
    const GeoCommandShape& shape = GeoShapeOf(command.opcode);
    return slot < shape.fields.size() ? shape.fields[slot].kind : GeoKind::U32;
}

// The value, after checking it holds the kind its field takes.
const GeoValue& Checked(const GeoValue& value, GeoKind kind) {
    // Compares the variant's index with the enum's number, so the alternatives of GeoValue must
    // stay in the same order as the members of GeoKind.
    if (value.index() != static_cast<size_t>(kind)) {
        throw std::bad_variant_access();
    }
    return value;
}

// Counts the commands the chain at start is written with, as EmitGeoChain walks it,
// before anything is written.
void CountGeoChain(const CommandsByPosition& commands, uint32_t start, size_t depth, EmitBudget& budget) {
    // Only a chain that really starts at a command counts as cut. An offset leading to no command
    // is left for EmitGeoChain to report.
    if (depth >= kMaxGeoDepth && commands.contains(start)) {
        budget.firstCut = budget.cuts == 0 ? start : budget.firstCut;
        budget.cuts++;
        return;
    }
    uint32_t position = start;
    // A chain without repeats can't have more steps than there are commands, so this bound ends a
    // walk whose 32-bit position wraps around and comes back to an earlier command.
    for (size_t i = 0; depth < kMaxGeoDepth && i < commands.size(); i++) {
        const auto found = commands.find(position);
        if (found == commands.end()) {
            return;
        }
        const GeoCommand& command = *found->second;
        budget.Take();
        for (const size_t slot : GeoChildSlots(command)) {
            const int64_t child = GeoValueNumber(command.values.at(slot));
            if (child != 0) {
                // Child offsets count from the start of the command that holds them: a command at
                // 0x40 with child 0x18 has its list at 0x58. The unsigned addition wraps, so a
                // negative offset lands in front of the command as intended.
                CountGeoChain(commands, command.offset + static_cast<uint32_t>(child), depth + 1, budget);
            }
        }
        if (command.next == 0) {
            return;
        }
        position += command.next;
    }
}

// Writes the values from index from to the end as a one-line list. Callers pass the number of
// fixed fields, so the list holds just the tail.
void EmitNumbers(YAML::Emitter& out, const char* key, const GeoCommand& command, size_t from, GeoKind kind) {
    out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginSeq;
    for (size_t i = from; i < command.values.size(); i++) {
        out << GeoValueNumber(Checked(command.values[i], kind));
    }
    out << YAML::EndSeq;
}

void EmitGeoChain(YAML::Emitter& out, const CommandsByPosition& commands, uint32_t start, size_t depth);

// Writes one command as a map with a single entry, its name, whose value is the map of its fields.
// It calls EmitGeoChain for each child list, which in turn calls this for each command of that
// list.
void EmitGeoCommand(YAML::Emitter& out, const CommandsByPosition& commands, const GeoCommand& command, size_t depth) {
    const GeoCommandShape& shape = GeoShapeOf(command.opcode);
    out << YAML::BeginMap << YAML::Key << GeoCommandName(command.opcode) << YAML::Value;
    // The NOP kinds have nothing to write: "{}" on the line of their name.
    if (std::none_of(shape.fields.begin(), shape.fields.end(), [](const GeoField& field) { return field.key; })) {
        out << YAML::Flow;
    }
    out << YAML::BeginMap;
    for (size_t i = 0; i < shape.fields.size(); i++) {
        const GeoField& field = shape.fields[i];
        // Fields without a key are left out because the reader works them out again: counts come
        // from the length of the list and child offsets from the new positions.
        if (field.key == nullptr) {
            continue;
        }
        const GeoValue& value = Checked(command.values.at(i), field.kind);
        out << YAML::Key << field.key << YAML::Value;
        // The second field of this command is written as true or false, so a number other than 0
        // or 1 comes back as 1. ReadGeoField has the matching case.
        if (command.opcode == kGeoUnknownCmd0 && i == 1) {
            out << (GeoValueNumber(value) != 0);
        } else if (field.kind == GeoKind::F32) {
            out << std::get<float>(value);
        } else {
            out << GeoValueNumber(value);
        }
    }
    // A ChildOptions tail gets no number list here; its options appear as the lists under
    // "Children" further down.
    if (shape.tail == GeoTail::DlOffsets) {
        EmitNumbers(out, "dlOffsets", command, shape.fields.size(), GeoKind::U16);
    } else if (shape.tail == GeoTail::Ids) {
        EmitNumbers(out, "ids", command, shape.fields.size(), GeoKind::U8);
    }

    const std::vector<size_t> slots = GeoChildSlots(command);
    bool anyChild = false;
    for (const size_t slot : slots) {
        anyChild |= GeoValueNumber(command.values.at(slot)) != 0;
    }
    const auto childAt = [&](size_t slot) {
        return command.offset + static_cast<uint32_t>(GeoValueNumber(command.values[slot]));
    };
    // A selector writes "Children" even when no option leads anywhere, because the length of that
    // list is its option count on reading. Three options that are all 0 become three empty lists;
    // without the key they would read back as no options.
    if (command.opcode != kGeoSelector && !anyChild) {
        // no child entry
    } else if (HasOneChildField(command)) {
        out << YAML::Key << "Child" << YAML::Value;
        EmitGeoChain(out, commands, childAt(slots[0]), depth + 1);
    } else {
        out << YAML::Key << "Children" << YAML::Value;
        if (slots.empty()) {
            out << YAML::Flow;
        }
        out << YAML::BeginSeq;
        // Entry j of the list must belong to slot j, so a slot holding 0 still writes "[]".
        // Offsets 0x20, 0 and 0x48 give a list, "[]" and a list, and the reader leaves the middle
        // slot at 0 again.
        for (const size_t slot : slots) {
            if (GeoValueNumber(command.values[slot]) != 0) {
                EmitGeoChain(out, commands, childAt(slot), depth + 1);
            } else {
                out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
            }
        }
        out << YAML::EndSeq;
    }
    out << YAML::EndMap << YAML::EndMap;
}

// Follows the next offsets from start and writes each command in turn. Its steps and limits must
// stay the same as CountGeoChain's, or the command budget and the reported cuts no longer describe
// what is written.
void EmitGeoChain(YAML::Emitter& out, const CommandsByPosition& commands, uint32_t start, size_t depth) {
    // A list known to stay empty is written "[]" on the line of its key.
    if (depth >= kMaxGeoDepth || !commands.contains(start)) {
        out << YAML::Flow;
    }
    out << YAML::BeginSeq;
    uint32_t position = start;
    for (size_t i = 0; depth < kMaxGeoDepth && i < commands.size(); i++) {
        const auto found = commands.find(position);
        // A broken link is logged and ends this list only; the commands before it are kept and the
        // rest of the layout is still written.
        if (found == commands.end()) {
            KINDREL_LOG_ERROR("[QZ64:GEO] No command at 0x{:X}", position);
            break;
        }
        EmitGeoCommand(out, commands, *found->second, depth);
        if (found->second->next == 0) {
            break;
        }
        position += found->second->next;
    }
    out << YAML::EndSeq;
}

float RequireGeoFloat(const YAML::Node& map, const std::string& key, const std::string& context) {
    const YAML::Node entry = GetYamlEntry(map, key);
    if (!entry.IsDefined()) {
        ThrowModdingError(context, "needs " + key);
    }
    float value = 0;
    if (!entry.IsScalar() || !YAML::convert<float>::decode(entry, value)) {
        ThrowModdingError(context + " " + key, "\"" + entry.Scalar() + "\" isn't a number");
    }
    return value;
}

// Reads one keyed field into the kind its shape gives it. The field's key must not be null, which
// ReadGeoCommand checks before calling.
GeoValue ReadGeoField(const YAML::Node& fields, const GeoCommand& command, size_t index, const std::string& context) {
    const GeoField& field = GeoShapeOf(command.opcode).fields[index];
    const YAML::Node entry = GetYamlEntry(fields, field.key);
    if (command.opcode == kGeoUnknownCmd0 && index == 1) {
        bool rotates = false;
        if (!entry.IsDefined() || !YAML::convert<bool>::decode(entry, rotates)) {
            ThrowModdingError(context, "needs shouldRotatePitch, true or false");
        }
        return static_cast<uint16_t>(rotates ? 1 : 0);
    }
    switch (field.kind) {
        case GeoKind::F32:
            return RequireGeoFloat(fields, field.key, context);
        case GeoKind::S16:
            return RequireYamlSigned(fields, field.key, context);
        case GeoKind::S32:
            if (!entry.IsDefined()) {
                ThrowModdingError(context, std::string("needs ") + field.key);
            }
            return ReadYamlInt32(entry, context + " " + field.key);
        default:
            break;
    }
    // The unsigned kinds share this path, with the largest number the kind can hold as the limit,
    // so an oversized number is refused instead of being cut to fit.
    return MakeGeoValue(field.kind,
                        RequireYamlUnsigned(fields, field.key, context, static_cast<uint32_t>(GeoKindMax(field.kind))));
}

// The list a tail is read from, checked before the fixed fields; its length is the
// command's count field.
YAML::Node TailList(const YAML::Node& fields, GeoTail tail, const std::string& context) {
    // A selector without a Children list passes and gets a count of 0. A Children entry that isn't
    // a list also counts as 0 here, but LayoutGeoChain then refuses it.
    if (tail == GeoTail::ChildOptions) {
        const YAML::Node children = GetYamlEntry(fields, "Children");
        if (children.IsSequence() && children.size() > kMaxSelectorOptions) {
            ThrowModdingError(context, "has more than 65535 options");
        }
        return children;
    }
    if (tail == GeoTail::Ids) {
        const YAML::Node ids = GetYamlEntry(fields, "ids");
        if (!ids.IsSequence() || ids.size() > kMaxIds) {
            ThrowModdingError(context, "needs an ids list of up to 255");
        }
        return ids;
    }
    // A dlOffsets list isn't fetched here; ReadGeoCommand reads and checks it while appending its
    // values.
    return YAML::Node(YAML::NodeType::Undefined);
}

// Turns one list item into a command whose values stand in shape order, fixed fields first and
// tail behind them. Its position, next offset and child offsets stay 0 until LayoutGeoChain knows
// where everything lies.
GeoCommand ReadGeoCommand(const YAML::Node& item, const std::string& context) {
    if (!item.IsMap() || item.size() != 1) {
        ThrowModdingError(context, "needs one command");
    }
    const std::string name = item.begin()->first.Scalar();
    const std::optional<uint32_t> opcode = GeoOpcodeNamed(name);
    if (!opcode) {
        ThrowModdingError(context, name + " isn't a geo layout command");
    }
    const std::string fieldContext = context + " " + name;
    const YAML::Node fields = item.begin()->second;
    GeoCommand command { *opcode, 0, {}, 0 };
    const GeoCommandShape& shape = GeoShapeOf(command.opcode);
    const YAML::Node tail = TailList(fields, shape.tail, fieldContext);
    const size_t tailCount = tail.IsSequence() ? tail.size() : 0;

    // Every field must push exactly one value, since other code finds values by the field's index.
    // A keyless field that isn't a child offset holds the list's length when the command has a
    // tail, so three ids give a count of 3; other keyless fields start at 0.
    for (size_t i = 0; i < shape.fields.size(); i++) {
        const GeoField& field = shape.fields[i];
        if (field.key != nullptr) {
            command.values.push_back(ReadGeoField(fields, command, i, fieldContext));
        } else if (!field.child && shape.tail != GeoTail::None) {
            command.values.push_back(MakeGeoValue(field.kind, static_cast<int64_t>(tailCount)));
        } else {
            command.values.push_back(MakeGeoValue(field.kind, 0));
        }
    }
    switch (shape.tail) {
        case GeoTail::DlOffsets: {
            const YAML::Node offsets = GetYamlEntry(fields, "dlOffsets");
            if (!offsets.IsSequence()) {
                ThrowModdingError(fieldContext, "needs a dlOffsets list");
            }
            for (const YAML::Node& entry : offsets) {
                const uint32_t offset = ReadYamlUnsigned(entry, fieldContext + " dlOffsets", 65535);
                if (offset == 0) {
                    ThrowModdingError(fieldContext + " dlOffsets", "can't hold a 0");
                }
                command.values.push_back(static_cast<uint16_t>(offset));
            }
            break;
        }
        case GeoTail::ChildOptions:
            // One zero per option makes room for the child offsets. LayoutGeoChain overwrites
            // those whose list isn't empty.
            command.values.insert(command.values.end(), tailCount, GeoValue { uint32_t { 0 } });
            break;
        case GeoTail::Ids:
            for (const YAML::Node& entry : tail) {
                command.values.push_back(static_cast<uint8_t>(ReadYamlUnsigned(entry, fieldContext + " ids", 255)));
            }
            break;
        case GeoTail::None:
            break;
    }
    return command;
}

// Places the commands of a list depth first and returns the position behind the last one. A
// 12-byte command at 0 ends at 16 after rounding; if its child list holds a single 8-byte command,
// that lies at 16 and ends at 24. The parent then has child offset 16 and next offset 24, or 0 if
// it is the last of its list.
uint32_t LayoutGeoChain(const YAML::Node& list, uint32_t position, std::vector<GeoCommand>& commands,
                        const std::string& context, size_t depth) {
    if (depth > kMaxGeoDepth) {
        ThrowModdingError(context, "nests deeper than 64");
    }
    if (!list.IsSequence()) {
        ThrowModdingError(context, "needs a list of commands");
    }
    for (size_t i = 0; i < list.size(); i++) {
        const std::string itemContext = context + "[" + std::to_string(i) + "]";
        GeoCommand command = ReadGeoCommand(list[i], itemContext);
        const YAML::Node fields = list[i].begin()->second;
        const std::vector<size_t> slots = GeoChildSlots(command);
        const bool oneChild = HasOneChildField(command);

        std::vector<YAML::Node> childLists;
        const YAML::Node child = GetYamlEntry(fields, "Child");
        const YAML::Node children = GetYamlEntry(fields, "Children");
        // A one-child command may also use "Children" with exactly one list when "Child" is
        // missing. With neither key, childLists stays empty and the child offsets stay 0.
        if (oneChild && child.IsDefined()) {
            childLists.push_back(child);
        } else if (children.IsDefined()) {
            if (!children.IsSequence() || children.size() != slots.size()) {
                ThrowModdingError(itemContext, fmt::format("needs {} lists under Children", slots.size()));
            }
            for (size_t j = 0; j < children.size(); j++) {
                childLists.push_back(children[j]);
            }
        }

        if (commands.size() >= kGeoMaxCommands) {
            ThrowModdingError(itemContext, fmt::format("makes the layout longer than {} commands", kGeoMaxCommands));
        }
        // Rounds the size up to a multiple of 8, so 20 bytes take 24. The sum is kept in 64 bits
        // and checked against the limit before it is narrowed, so the 32-bit position can't wrap.
        const uint64_t wideEnd =
            uint64_t { position } + (GeoCommandSize(command) + 7) / 8 * 8 + (command.opcode == kGeoSkinning ? 8 : 0);
        if (wideEnd > kMaxGeoImageBytes) {
            ThrowModdingError(itemContext, fmt::format("makes the layout larger than {} bytes", kMaxGeoImageBytes));
        }
        uint32_t end = static_cast<uint32_t>(wideEnd);
        command.offset = position;
        // The command is reached by index from here on: the recursive call below appends to the
        // same vector, which may move its elements and would leave a reference dangling.
        const size_t index = commands.size();
        commands.push_back(std::move(command));
        for (size_t j = 0; j < childLists.size(); j++) {
            // An empty list keeps offset 0, which is how a missing child is stored, and takes no
            // room in the layout.
            if (childLists[j].IsSequence() && childLists[j].size() == 0) {
                continue;
            }
            const GeoKind kind = SlotKind(commands[index], slots[j]);
            // The offset is measured from the command's own start. Each earlier child list pushes
            // the later ones further away, so a narrow offset field can run out of reach, and that
            // is refused before the value is stored.
            const int64_t offset = int64_t { end } - position;
            if (offset > GeoKindMax(kind)) {
                ThrowModdingError(itemContext, "has too much before its last child for the offset to reach it");
            }
            commands[index].values[slots[j]] = MakeGeoValue(kind, offset);
            const std::string childContext =
                oneChild ? itemContext + " Child" : itemContext + " Children[" + std::to_string(j) + "]";
            end = LayoutGeoChain(childLists[j], end, commands, childContext, depth + 1);
        }
        // The next offset spans the command and everything laid out below it, so following it
        // skips the children. The last command of a list gets 0, which ends the chain.
        commands[index].next = i + 1 == list.size() ? 0 : end - position;
        position = end;
    }
    return position;
}

} // namespace

// Indexes the commands by position, counts what will be written, then emits from position 0. The
// map holds pointers into layout.commands, so the layout must not change during the call. Going
// over the command limit throws, while chains that nest too deep only give a warning.
std::string GeoLayoutToYaml(const GeoLayoutData& layout, const std::string& symbol) {
    CommandsByPosition commands;
    for (const GeoCommand& command : layout.commands) {
        commands[command.offset] = &command;
    }
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value;
    EmitBudget budget;
    CountGeoChain(commands, 0, 0, budget);
    if (budget.cuts != 0) {
        KINDREL_LOG_WARN("[QZ64:GEO] {}: the layout nests deeper than {} lists (it may loop); {} chain(s) from the one "
                         "at 0x{:X} on are left out of the modding file, which therefore reads back changed",
                         symbol, kMaxGeoDepth, budget.cuts, budget.firstCut);
    }
    EmitGeoChain(out, commands, 0, 0);
    out << YAML::EndMap;
    return out.c_str();
}

std::shared_ptr<GeoLayoutData> GeoLayoutFromYaml(const std::vector<uint8_t>& bytes, const std::string& symbol) {
    const YAML::Node root = LoadModdingAssetNode(bytes, symbol);
    auto layout = std::make_shared<GeoLayoutData>();
    // The context starts empty and grows with the nesting, so an error names its place as in "[2]
    // Children[0][1]": the second command in the first child list of the third root command.
    LayoutGeoChain(root, 0, layout->commands, "", 0);
    return layout;
}

} // namespace QZ64
