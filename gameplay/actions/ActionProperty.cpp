/*
 * Classifies step kinds, so that Action knows where a tween's value goes and how many floats to
 * read, sample and write.
 */
#include "gameplay/actions/ActionProperty.hpp"

// The range test relies on the enum's order: a new pointer kind must be declared between
// PointerReal and PointerReal4.
bool IsPointerTween(ActionKind kind) { return kind >= ActionKind::PointerReal && kind <= ActionKind::PointerReal4; }

bool IsPropertyTween(ActionKind kind) { return kind >= ActionKind::PropertyInteger && kind <= ActionKind::PropertyReal4; }

int ValueSize(ActionKind kind) {
    switch (kind) {
        case ActionKind::PointerReal:
        case ActionKind::PropertyInteger:
        case ActionKind::PropertyReal:
            return 1;
        case ActionKind::PropertyReal2:
            return 2;
        case ActionKind::PointerReal3:
        case ActionKind::PropertyReal3:
            return 3;
        case ActionKind::PointerReal4:
        case ActionKind::PropertyReal4:
            return 4;
        case ActionKind::Delay:
        case ActionKind::Call:
        case ActionKind::Group:
            break;
    }
    return 0;
}
