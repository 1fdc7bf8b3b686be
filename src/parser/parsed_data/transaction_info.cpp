#include "vellum/parser/parsed_data/transaction_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TransactionInfo::TransactionInfo()
    : ParseInfo(TYPE), type(TransactionType::INVALID), modifier(TransactionModifierType::TRANSACTION_DEFAULT_MODIFIER) {
}

TransactionInfo::TransactionInfo(TransactionType type_p)
    : ParseInfo(TYPE), type(type_p), modifier(TransactionModifierType::TRANSACTION_DEFAULT_MODIFIER) {}

unique_ptr<TransactionInfo> TransactionInfo::Copy() const {
	auto result = make_uniq<TransactionInfo>(type);
	result->modifier = modifier;
	return result;
}

std::string TransactionInfo::ToString() const {
	std::string result;
	switch (type) {
	case TransactionType::BEGIN_TRANSACTION:
		result = "BEGIN";
		break;
	case TransactionType::COMMIT:
		result = "COMMIT";
		break;
	case TransactionType::ROLLBACK:
		result = "ROLLBACK";
		break;
	default:
		throw InternalException("ToString for TransactionStatement with type: %s not implemented",
		                        std::to_string(static_cast<int>(type)));
	}
	switch (modifier) {
	case TransactionModifierType::TRANSACTION_DEFAULT_MODIFIER:
		break;
	case TransactionModifierType::TRANSACTION_READ_ONLY:
		result += " READ ONLY";
		break;
	case TransactionModifierType::TRANSACTION_READ_WRITE:
		result += " READ WRITE";
		break;
	default:
		throw InternalException("ToString for TransactionStatement with modifier type: %s not implemented",
		                        std::to_string(static_cast<int>(modifier)));
	}
	return result + ";";
}

} // namespace vellum
