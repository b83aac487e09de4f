/*
 * Renders written types back to text and implements their ownership. Cloning and destruction are
 * written once in the base class and rely on PopulateSyntaxTypes, which each owning class
 * overrides to report its slots. A slot left out there would be shared by clones and never deleted
 * through DestroyChildren.
 */
#include "script/compiler/syntax/SyntaxType.hpp"

#include <cstring>

#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/syntax/SlotFrame.hpp"
#include "script/compiler/syntax/SyntaxNode.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

void Append(Vorn::StringBuilder& text, const Vorn::String& piece) { text.Append(piece.Data(), piece.Size()); }

void Append(Vorn::StringBuilder& text, const char* piece) { text.Append(piece, static_cast<uint32_t>(std::strlen(piece))); }

// A null type adds nothing, so the punctuation around it still appears.
void AppendTypeText(Vorn::StringBuilder& text, const SyntaxType* type) {
    if (type != nullptr) Append(text, type->ToString());
}

}  // namespace

SyntaxType* SyntaxType::Clone() const {
    // The shallow copy shares its children with the original until the loop replaces each slot.
    // For A[B[C]], the copy of A first points at the original B, then at B's clone, which has
    // cloned C the same way.
    SyntaxType* copy = Copy();
    SlotFrame<SyntaxType> slots;
    copy->PopulateSyntaxTypes(slots.Slots());
    for (uint32_t i = 0; i < slots.Size(); ++i) {
        SyntaxType** slot = slots[i];
        *slot = (*slot)->Clone();
    }
    return copy;
}

bool SyntaxType::IsTemplateInstantiation() const { return false; }

// A class that owns no syntax types keeps this, so Clone and DestroyChildren loop over nothing.
void SyntaxType::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>&) {}

void SyntaxType::DestroyChildren() {
    SlotFrame<SyntaxType> slots;
    // Called from a destructor, this virtual call resolves to the class being destroyed, so each
    // owning class must run DestroyChildren in its own destructor; by the time the base destructor
    // runs, its override is out of reach.
    PopulateSyntaxTypes(slots.Slots());
    for (uint32_t i = 0; i < slots.Size(); ++i) {
        SyntaxType** slot = slots[i];
        delete *slot;
        *slot = nullptr;
    }
}

Vorn::String AnySyntaxType::ToString() const { return TokenSpellings::Get(TokenId::Any); }

Vorn::String BoundSyntaxType::ToString() const {
    if (TemplateArguments.Size() == 0) return TypeName;
    Vorn::StringBuilder text;
    Append(text, TypeName);
    Append(text, "[");
    for (uint32_t i = 0; i < TemplateArguments.Size(); ++i) {
        // The separator precedes every argument but the first: Map with K and V gives "Map[K, V]".
        if (i != 0) Append(text, ", ");
        AppendTypeText(text, TemplateArguments[i]);
    }
    Append(text, "]");
    return text.ToString();
}

bool BoundSyntaxType::IsTemplateInstantiation() const { return TemplateArguments.Size() != 0; }

void BoundSyntaxType::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { TemplateArguments.AppendTo(slots); }

Vorn::String IndirectionSyntaxType::ToString() const {
    Vorn::String referenced = ReferencedType != nullptr ? ReferencedType->ToString() : Vorn::String();
    return Vorn::String::Concatenate(TokenSpellings::Get(TokenId::Ref).All(), Vorn::StringRange(" "), referenced.All());
}

void IndirectionSyntaxType::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) { ReferencedType.AppendTo(slots); }

Vorn::String DelegateSyntaxType::ToString() const {
    Vorn::StringBuilder text;
    Append(text, TokenSpellings::Get(TokenId::Delegate));
    Append(text, " (");
    for (uint32_t i = 0; i < Parameters.Size(); ++i) {
        if (i != 0) Append(text, ", ");
        Append(text, Parameters[i]->Name);
        Append(text, " : ");
        AppendTypeText(text, Parameters[i]->Type);
    }
    Append(text, ")");
    // Without a return type the text ends at the parenthesis; with one, a parameter a of type X
    // and return type Y end in "(a : X) : Y".
    if (ReturnType != nullptr) {
        Append(text, " : ");
        AppendTypeText(text, ReturnType);
    }
    return text.ToString();
}

bool DelegateSyntaxType::IsTemplateInstantiation() const { return TemplateArguments.Size() != 0; }

void DelegateSyntaxType::PopulateSyntaxTypes(Vorn::Array<SyntaxType**>& slots) {
    ReturnType.AppendTo(slots);
    // The loop variable must be a reference: the slots are addresses inside the Parameters array,
    // and a by-value copy would leave them dangling. Resizing the array while slots are in use
    // would do the same.
    for (DelegateSyntaxParameter& parameter : Parameters) parameter.Type.AppendTo(slots);
    TemplateArguments.AppendTo(slots);
}

}  // namespace Mivra
