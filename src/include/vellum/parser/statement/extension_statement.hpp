#pragma once

#include "vellum/parser/parser_extension.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! A statement of a parser extension's own syntax, parsed by that extension.
class ExtensionStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::EXTENSION_STATEMENT;

	ExtensionStatement(ParserExtension extension, unique_ptr<ParserExtensionParseData> parse_data);

	//! The extension that parsed the statement (and plans it).
	ParserExtension extension;
	unique_ptr<ParserExtensionParseData> parse_data;

public:
	//! The parse data's text.
	std::string ToString() const override;
	//! The extension record and a copy of the parse data; the location, text
	//! and parameters are not carried over.
	unique_ptr<SQLStatement> Copy() const override;
};

} // namespace vellum
