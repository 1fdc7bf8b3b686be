#include "vellum/parser/tableref/join_ref.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

JoinRef::JoinRef(JoinRefType ref_type_p)
    : TableRef(TableReferenceType::JOIN), join_type(JoinType::INNER), ref_type(ref_type_p), delim_flipped(false),
      is_implicit(false) {}

JoinRef::~JoinRef() = default;

std::string JoinRef::ToString() const {
	std::string result = left->ToString() + " ";
	switch (ref_type) {
	case JoinRefType::REGULAR:
		result += std::string(EnumUtil::ToChars(join_type)) + " JOIN ";
		break;
	case JoinRefType::NATURAL:
		result += "NATURAL " + std::string(EnumUtil::ToChars(join_type)) + " JOIN ";
		break;
	case JoinRefType::CROSS:
		result += is_implicit ? ", " : "CROSS JOIN ";
		break;
	case JoinRefType::POSITIONAL:
		result += "POSITIONAL JOIN ";
		break;
	case JoinRefType::ASOF:
		result += "ASOF " + std::string(EnumUtil::ToChars(join_type)) + " JOIN ";
		break;
	case JoinRefType::DEPENDENT:
		result += "DEPENDENT JOIN ";
		break;
	}
	// A join on the right would otherwise merge into this one when the text is
	// read back, since joins group from the left.
	if (right->type == TableReferenceType::JOIN) {
		result += "(" + right->ToString() + ")";
	} else {
		result += right->ToString();
	}
	if (condition) {
		result += " ON (" + condition->ToString() + ")";
	} else if (!using_columns.empty()) {
		result += " USING (";
		for (idx_t i = 0; i < using_columns.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += KeywordHelper::WriteOptionallyQuoted(using_columns[i], '"', true);
		}
		result += ")";
	}
	return result;
}

bool JoinRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<JoinRef>();
	if (using_columns != other.using_columns) {
		return false;
	}
	return left->Equals(*other.left) && right->Equals(*other.right) &&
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
	copy->ref_type = ref_type;
	copy->alias = alias;
	copy->using_columns = using_columns;
	copy->delim_flipped = delim_flipped;
	copy->duplicate_eliminated_columns = ParsedExpression::CopyList(duplicate_eliminated_columns);
	copy->is_implicit = is_implicit;
	return std::move(copy);
}

} // namespace vellum
