#include "vellum/parser/statement/export_statement.hpp"

#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

ExportStatement::ExportStatement(unique_ptr<CopyInfo> info_p) : SQLStatement(TYPE), info(std::move(info_p)) {}

ExportStatement::~ExportStatement() = default;

ExportStatement::ExportStatement(const ExportStatement &other)
    : SQLStatement(other), info(other.info->Copy()), database(other.database) {}

std::string ExportStatement::ToString() const {
	std::string result = "EXPORT DATABASE";
	if (!database.empty()) {
		result += " " + database + " TO";
	}
	result += " " + KeywordHelper::WriteQuoted(info->file_path, '\'');
	result += info->CopyOptionsToString();
	result += ";";
	return result;
}

unique_ptr<SQLStatement> ExportStatement::Copy() const {
	return unique_ptr<SQLStatement>(new ExportStatement(*this));
}

} // namespace vellum
