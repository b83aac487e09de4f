#include "script/compiler/CommentAssignment.hpp"

#include <algorithm>
#include <climits>

#include "script/compiler/syntax/SyntaxClassDispatch.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The lines of one origin that comments fall on, and the node each line's comments go to.
// Between one comment line and the next, the candidates are the nodes that start there: the
// first met of those on the lowest line. A comment line without one takes the node of the
// comment line after it.
struct OriginComments {
    String Origin;
    // Ascending, each line once; a comment before line 1 counts as on line 1.
    Vorn::Array<int32_t> Lines;
    // By the index of the line: the best candidate so far, null while there is none, and its line.
    Vorn::Array<SyntaxNode*> Nodes;
    Vorn::Array<int32_t> NodeLines;

    // The index of the comment line, which must be one of Lines.
    uint32_t IndexOf(int32_t line) const {
        return static_cast<uint32_t>(std::lower_bound(Lines.begin(), Lines.end(), line) - Lines.begin());
    }
};

int32_t CommentLine(const Token& comment) { return comment.Line < 1 ? 1 : comment.Line; }

// The comment lines of each origin, in the order the origins are first met among the comments,
// and the index of each comment's origin there.
Vorn::Array<OriginComments> GroupByOrigin(const Vorn::Array<Token>& comments, Vorn::Array<uint32_t>& originOf) {
    Vorn::Array<OriginComments> origins;
    for (const Token& comment : comments) {
        const String& origin = comment.Source().Origin();
        uint32_t index = 0;
        while (index < origins.Size() && !(origins[index]->Origin == origin)) ++index;
        if (index == origins.Size()) origins.PushBack(OriginComments())->Origin = origin;
        origins[index]->Lines.PushBack(CommentLine(comment));
        originOf.PushBack(index);
    }
    for (OriginComments& group : origins) {
        std::sort(group.Lines.begin(), group.Lines.end());
        group.Lines.Resize(static_cast<uint32_t>(std::unique(group.Lines.begin(), group.Lines.end()) - group.Lines.begin()));
        group.Nodes.Resize(group.Lines.Size());
        group.NodeLines.Resize(group.Lines.Size());
    }
    return origins;
}

// Offers nodes, a node before its children and all but attributes and what lies below them, to
// the comment lines of their origin. Nodes mostly share the origin, and lie between the same two
// comment lines, as the node offered before them: both are kept at hand. By recursion: the
// parser bounds how deeply a tree nests.
class CandidateCollector {
public:
    explicit CandidateCollector(Vorn::Array<OriginComments>& origins) : origins(origins) {}

    // Offers the nodes of a class or an enum that lies, with everything below it, on the lines
    // of its own location in its own code entry, until no node of it could still take a comment
    // line: the walk stops once each comment line within its lines has a candidate on the
    // lowest line it could have there.
    void CollectWithinLines(SyntaxNode* type) {
        const NodeLocation& location = type->Location;
        SwitchOrigin(location.Origin());
        if (group == nullptr) return;
        FindRange(location.EndLine);
        const uint32_t last = rangeIndex;
        FindRange(location.StartLine);
        if (last == NoRange) return;
        typeFirstLine = location.StartLine;
        watchFirst = rangeIndex == NoRange ? 0 : rangeIndex;
        watchLast = last;
        pending = 0;
        for (uint32_t index = watchFirst; index <= watchLast; ++index)
            if (!Settled(index)) ++pending;
        if (pending != 0) Collect(type);
    }

    // Offers the node itself only.
    void Offer(SyntaxNode* node) {
        const int32_t line = node->Location.StartLine;
        if (line < 1) return;
        // Nodes read from one entry hold the very same origin, found equal without comparing.
        const String& nodeOrigin = node->Location.Origin();
        if (&nodeOrigin != lastOrigin) SwitchOrigin(nodeOrigin);
        if (group == nullptr) return;
        if (line < rangeFirst || line >= rangeEnd) FindRange(line);
        if (rangeIndex == NoRange) return;
        SyntaxNode*& best = *group->Nodes[rangeIndex];
        int32_t& bestLine = *group->NodeLines[rangeIndex];
        if (best != nullptr && line >= bestLine) return;
        const bool watched = watchFirst != NoRange && rangeIndex >= watchFirst && rangeIndex <= watchLast;
        const bool wasSettled = watched && Settled(rangeIndex);
        best = node;
        bestLine = line;
        if (watched && !wasSettled && Settled(rangeIndex)) --pending;
    }

    // Offers the node and everything below it, or while a type is collected within its lines,
    // until the type's comment lines are settled.
    void Collect(SyntaxNode* node) {
        if (watchFirst != NoRange && pending == 0) return;
        const SyntaxClass& nodeClass = node->GetSyntaxClass();
        if (nodeClass.Index == SyntaxClassTraits<AttributeNode>::Index) return;
        Offer(node);
        RunForSyntaxClass<ChildCollection>(*node, nodeClass, this);
    }

private:
    // Whether the comment line of the index has a candidate that no node of the type being
    // collected could replace: one on the lowest line of the type within the line's range.
    bool Settled(uint32_t index) const {
        const int32_t lowest = std::max(*group->Lines[index], typeFirstLine);
        return *group->Nodes[index] != nullptr && *group->NodeLines[index] <= lowest;
    }

    void SwitchOrigin(const String& nodeOrigin) {
        lastOrigin = &nodeOrigin;
        group = nullptr;
        for (OriginComments& candidate : origins)
            if (candidate.Origin == nodeOrigin) group = &candidate;
        // No line is in the empty range, so the next node finds its own.
        rangeFirst = 0;
        rangeEnd = 0;
    }

    // Finds the comment lines that the line lies between.
    void FindRange(int32_t line) {
        const Vorn::Array<int32_t>& lines = group->Lines;
        const auto after = static_cast<uint32_t>(std::upper_bound(lines.begin(), lines.end(), line) - lines.begin());
        rangeIndex = after == 0 ? NoRange : after - 1;
        rangeFirst = after == 0 ? INT_MIN : *lines[after - 1];
        rangeEnd = after == lines.Size() ? INT_MAX : *lines[after];
    }

    static constexpr uint32_t NoRange = UINT32_MAX;

    struct ChildCollection {
        template <typename Node>
        static void Run(Node& node, CandidateCollector* collector) {
            auto collect = [collector](SyntaxNode* child) { collector->Collect(child); };
            VisitFieldChildren(node, collect, typename Node::ChildFields{});
        }
    };

    Vorn::Array<OriginComments>& origins;
    // Where the origin of the node offered last is held, and its comment lines, if any.
    const String* lastOrigin = nullptr;
    OriginComments* group = nullptr;
    // The lines [rangeFirst, rangeEnd) of the last node's range: the index of the comment line
    // that starts it, or NoRange for the lines before the first comment line.
    int32_t rangeFirst = 0;
    int32_t rangeEnd = 0;
    uint32_t rangeIndex = NoRange;
    // While a type is collected within its lines: the indices of the comment lines that its
    // lines reach, its first line, and how many of those lines are not settled yet. NoRange
    // when the walk offers every node.
    uint32_t watchFirst = NoRange;
    uint32_t watchLast = NoRange;
    int32_t typeFirstLine = 0;
    uint32_t pending = 0;
};

// Gives each comment line without a candidate the node of the comment line after it.
void FillFromBelow(OriginComments& group) {
    for (uint32_t i = group.Nodes.Size(); i-- > 1;)
        if (*group.Nodes[i - 1] == nullptr) *group.Nodes[i - 1] = *group.Nodes[i];
}

}  // namespace

void AssignComments(RootNode* root, const Vorn::Array<Token>& comments) {
    if (comments.Size() == 0) return;
    Vorn::Array<uint32_t> originOf;
    Vorn::Array<OriginComments> origins = GroupByOrigin(comments, originOf);
    CandidateCollector collector(origins);
    if (root->TypesWithinTheirLines) {
        // The root, then its children in the order of a walk.
        collector.Offer(root);
        for (ClassNode* type : root->Classes)
            if (type != nullptr) collector.CollectWithinLines(type);
        for (EnumNode* type : root->Enums)
            if (type != nullptr) collector.CollectWithinLines(type);
    } else {
        collector.Collect(root);
    }
    for (OriginComments& group : origins) FillFromBelow(group);
    for (uint32_t i = 0; i < comments.Size(); ++i) {
        const Token& comment = *comments[i];
        const OriginComments& group = *origins[*originOf[i]];
        if (SyntaxNode* node = *group.Nodes[group.IndexOf(CommentLine(comment))]) node->Comments.PushBack(comment.Text());
    }
}

}  // namespace Mivra
