/*
 * Runs source text through the tokenizer and the parser and turns the outcome into something tests
 * can compare. Parse hands over to ParseEntries, which fills a ParsedSource; the three text
 * functions call Parse and return tree dumps, or the error names when an error was raised.
 */
#include "ParseSource.hpp"

#include "script/compiler/ErrorCatalogue.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/syntax/SyntaxSamples.hpp"

namespace Mivra {

// Needs source that yields a class with a function, because FirstClass returns null for an empty
// root.
const NodeList<StatementNode>& ParsedSource::Body() const { return FirstClass()->Functions[0]->Statements; }

std::vector<std::string> ParsedSource::ErrorNames() const {
    std::vector<std::string> names;
    for (const ErrorRecorder::Recorded& error : recorder.errors)
        names.push_back(Text(ErrorCatalogue::Get(error.code).Name));
    return names;
}

std::unique_ptr<ParsedSource> ParseEntries(const std::vector<std::string>& codes, ParseOptions options) {
    auto parsed = std::make_unique<ParsedSource>();
    parsed->errors.TolerantMode = options.tolerant;
    parsed->errors.ReportOnlyFirstError = options.reportOnlyFirstError;
    Tokenizer tokenizer(&parsed->errors, parsed->store);
    // Filled by the tokenizer and then dropped; the parser gets only the tokens.
    Vorn::Array<Token> comments;
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string origin = codes.size() == 1 ? "Test.mv" : "Test" + std::to_string(i + 1) + ".mv";
        CodeEntry entry{Vorn::String(codes[i].data(), static_cast<uint32_t>(codes[i].size())),
                        Vorn::String(origin.c_str()), nullptr};
        tokenizer.Tokenize(entry, parsed->tokens, comments);
    }
    // The entries form one token stream, so a single End token follows the last of them.
    parsed->tokens.PushBack(tokenizer.EndToken);
    Parser parser(&parsed->errors);
    parser.ParseTokens(parsed->tokens, parsed->record, options.expressionMode);
    return parsed;
}

std::unique_ptr<ParsedSource> Parse(const std::string& code, ParseOptions options) {
    return ParseEntries({code}, options);
}

namespace {

std::string ErrorsText(const ParsedSource& parsed) {
    std::string text = "errors:";
    for (const std::string& name : parsed.ErrorNames()) text += " " + name;
    return text;
}

}  // namespace

std::string ExpressionText(const std::string& code) {
    std::unique_ptr<ParsedSource> parsed = Parse(code, {.expressionMode = true});
    // Input without an expression, such as a lone comment, raises no error and gives a bare
    // "errors:".
    if (parsed->errors.WasError || parsed->record.Expression == nullptr) return ErrorsText(*parsed);
    return SyntaxSamples::Dump(parsed->record.Expression);
}

std::string ProgramText(const std::string& code) {
    std::unique_ptr<ParsedSource> parsed = Parse(code);
    if (parsed->errors.WasError) return ErrorsText(*parsed);
    return SyntaxSamples::Dump(parsed->Root());
}

std::string StatementsText(const std::string& code) {
    std::unique_ptr<ParsedSource> parsed = Parse("class A { function F() {\n" + code + "\n} }");
    if (parsed->errors.WasError) return ErrorsText(*parsed);
    std::string text;
    for (StatementNode* statement : parsed->Body())
        text += (text.empty() ? "" : " ; ") + SyntaxSamples::Dump(statement);
    return text;
}

}  // namespace Mivra
