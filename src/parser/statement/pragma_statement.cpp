#include "vellum/parser/statement/pragma_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

PragmaStatement::PragmaStatement() : SQLStatement(TYPE), info(make_uniq<PragmaInfo>()) {}

PragmaStatement::~PragmaStatement() = default;

PragmaStatement::PragmaStatement(const PragmaStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string PragmaStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> PragmaStatement::Copy() const {
	return unique_ptr<SQLStatement>(new PragmaStatement(*this));
}

} // namespace vellum
