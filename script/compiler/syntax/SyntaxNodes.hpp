#pragma once

// Every class of the syntax tree, for the compiler's passes.
#include "script/compiler/syntax/DeclarationNodes.hpp"
#include "script/compiler/syntax/ExpressionNodes.hpp"
#include "script/compiler/syntax/FunctionNodes.hpp"
#include "script/compiler/syntax/PostExpressionNodes.hpp"
#include "script/compiler/syntax/ScopeNodes.hpp"
#include "script/compiler/syntax/StatementNodes.hpp"
#include "script/compiler/syntax/SyntaxNode.hpp"
#include "script/compiler/syntax/SyntaxTree.hpp"
#include "script/compiler/syntax/SyntaxType.hpp"
#include "script/compiler/syntax/VariableNodes.hpp"
