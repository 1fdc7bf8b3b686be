#include "vellum/parser/statement/explain_statement.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

ExplainStatement::ExplainStatement(unique_ptr<SQLStatement> stmt_p, ExplainType explain_type_p,
                                   ExplainFormat explain_format_p)
    : SQLStatement(TYPE), stmt(std::move(stmt_p)), explain_type(explain_type_p), explain_format(explain_format_p) {}

ExplainStatement::~ExplainStatement() = default;

ExplainStatement::ExplainStatement(const ExplainStatement &other)
    : SQLStatement(other), stmt(other.stmt->Copy()), explain_type(other.explain_type),
      explain_format(other.explain_format) {}

std::string ExplainStatement::OptionsToString() const {
	std::string result;
	if (explain_type == ExplainType::EXPLAIN_ANALYZE) {
		result += "(ANALYZE";
	}
	if (explain_format == ExplainFormat::DEFAULT) {
		if (!result.empty()) {
			result += ")";
		}
		return result;
	}
	result += result.empty() ? "(" : ", ";
	result += StringUtil::Format("FORMAT %s", EnumUtil::ToChars<ExplainFormat>(explain_format));
	return result + ")";
}

std::string ExplainStatement::ToString() const {
	std::string result = "EXPLAIN";
	auto options = OptionsToString();
	if (!options.empty()) {
		result += " " + options;
	}
	return result + " " + stmt->ToString();
}

unique_ptr<SQLStatement> ExplainStatement::Copy() const {
	return unique_ptr<SQLStatement>(new ExplainStatement(*this));
}

} // namespace vellum
