#include "script/compiler/syntax/SyntaxWalker.hpp"

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/syntax/SyntaxNode.hpp"
#include "script/types/BoundType.hpp"

namespace Mivra {

void SyntaxWalker::Register(BoundType* nodeType, bool matchDerived, WalkerCallback callback) {
    Entries.PushBack(WalkerEntry{callback, nodeType, matchDerived});
    matchesByType.DestroyEntries();
    matchingEntries.Clear();
    for (RecentMatch& recent : recentMatches) recent = RecentMatch();
}

SyntaxWalker::Matches SyntaxWalker::FindMatches(BoundType* type) {
    if (const auto* found = matchesByType.FindPair(type)) return found->value;
    Matches matches{matchingEntries.Size(), 0};
    for (uint32_t i = 0; i < Entries.Size(); ++i) {
        const WalkerEntry& entry = *Entries[i];
        if (entry.NodeType != type && !(entry.MatchDerived && IsA(type, entry.NodeType))) continue;
        matchingEntries.PushBack(i);
        ++matches.Count;
    }
    matchesByType.Insert(type, matches);
    return matches;
}

void SyntaxWalker::Walk(void* user, SyntaxNode** slot, WalkerContext& context) {
    if (IsAborted() || *slot == nullptr) return;
    context.Walker = this;
    BoundType* type = (*slot)->GetDerivedType();
    bool walkChildren = true;
    const Matches matches = MatchesOf(type);
    for (uint32_t i = 0; i < matches.Count; ++i) {
        // Read by index: a handler's nested walk may grow the array.
        const WalkerEntry& entry = *Entries[*matchingEntries[matches.First + i]];
        context.Flags = 0;
        entry.Callback(user, slot, context);
        uint32_t flags = context.Flags;
        context.Flags = 0;
        if ((flags & WalkerContext::AbortWalk) != 0 || IsAborted()) {
            Aborted = true;
            return;
        }
        if ((flags & WalkerContext::WalkChildren) == 0) walkChildren = false;
        if (*slot == nullptr) return;
        if ((flags & WalkerContext::SkipRemainingEntries) != 0) break;
    }
    if (walkChildren) WalkChildren(user, slot, context);
}

void SyntaxWalker::WalkChildren(void* user, SyntaxNode** slot, WalkerContext& context) {
    // The children's slots go on the walker's own stack above those of the nodes being walked;
    // a nested walk drops what it appended before it returns, so the slots between base and
    // end stay where they are, though the stack's block may move.
    const uint32_t base = slotStack.Size();
    (*slot)->PopulateChildren(slotStack);
    const uint32_t end = slotStack.Size();
    for (uint32_t i = base; i < end; ++i) {
        Walk(user, *slotStack[i], context);
        if (Errors != nullptr && Errors->WasError) break;
    }
    slotStack.Resize(base);
}

bool SyntaxWalker::IsAborted() const { return Aborted || (Errors != nullptr && Errors->WasError); }

}  // namespace Mivra
