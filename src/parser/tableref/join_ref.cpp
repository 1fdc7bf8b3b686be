#include "vellum/parser/tableref/join_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

JoinRef::JoinRef(JoinRefType ref_type_p) : TableRef(TableReferenceType::JOIN), ref_type(ref_type_p) {}

std::string JoinRef::ToString() const {
	throw NotImplementedException("Printing a join as SQL is not supported yet");
}

bool JoinRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<JoinRef>();
	return using_columns == other.using_columns && left->Equals(*other.left) && right->Equals(*other.right) &&
	       ParsedExpression::Equals(condition, other.condition) && join_type == other.join_type;
}

unique_ptr<TableRef> JoinRef::Copy() {
	auto copy = make_uniq<JoinRef>(ref_type);
	copy->left = left->Copy();
	copy->right = right->Copy();
	if (condition) {
		copy->condition = condition->Copy();
	}
	copy->join_type = join_type;
	copy->alias = alias;
	copy->using_columns = using_columns;
	copy->delim_flipped = delim_flipped;
	copy->duplicate_eliminated_columns = ParsedExpression::CopyList(duplicate_eliminated_columns);
	copy->is_implicit = is_implicit;
	return std::move(copy);
}

void JoinRef::Serialize(Serializer &) const {
	throw NotImplementedException("Serializing a join is not supported yet");
}

} // namespace vellum
