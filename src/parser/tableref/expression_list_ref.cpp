#include "vellum/parser/tableref/expression_list_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

ExpressionListRef::ExpressionListRef() : TableRef(TableReferenceType::EXPRESSION_LIST) {}

std::string ExpressionListRef::ToString() const {
	throw NotImplementedException("Printing a VALUES list as SQL is not supported yet");
}

bool ExpressionListRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<ExpressionListRef>();
	if (values.size() != other.values.size()) {
		return false;
	}
	for (idx_t row = 0; row < values.size(); row++) {
		if (!ParsedExpression::ListEquals(values[row], other.values[row])) {
			return false;
		}
	}
	return true;
}

unique_ptr<TableRef> ExpressionListRef::Copy() {
	auto copy = make_uniq<ExpressionListRef>();
	for (auto &row : values) {
		copy->values.push_back(ParsedExpression::CopyList(row));
	}
	copy->expected_types = expected_types;
	copy->expected_names = expected_names;
	CopyProperties(*copy);
	return std::move(copy);
}

void ExpressionListRef::Serialize(Serializer &) const {
	throw NotImplementedException("Serializing a VALUES list is not supported yet");
}

} // namespace vellum
