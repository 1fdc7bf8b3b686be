#include "vellum/parser/statement/extension_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

ExtensionStatement::ExtensionStatement(ParserExtension extension_p, unique_ptr<ParserExtensionParseData> parse_data_p)
    : SQLStatement(StatementType::EXTENSION_STATEMENT), extension(std::move(extension_p)),
      parse_data(std::move(parse_data_p)) {}

std::string ExtensionStatement::ToString() const {
	return parse_data->ToString();
}

unique_ptr<SQLStatement> ExtensionStatement::Copy() const {
	return make_uniq<ExtensionStatement>(extension, parse_data->Copy());
}

} // namespace vellum
