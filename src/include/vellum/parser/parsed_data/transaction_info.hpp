#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <cstdint>
#include <string>

namespace vellum {

enum class TransactionType : uint8_t { INVALID = 0, BEGIN_TRANSACTION = 1, COMMIT = 2, ROLLBACK = 3 };

enum class TransactionModifierType : uint8_t {
	TRANSACTION_DEFAULT_MODIFIER = 0,
	TRANSACTION_READ_ONLY = 1,
	TRANSACTION_READ_WRITE = 2
};

//! What BEGIN, COMMIT or ROLLBACK says.
struct TransactionInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::TRANSACTION_INFO;

	//! For the reader of a persisted record: sets only the record kind.
	TransactionInfo();
	explicit TransactionInfo(TransactionType type);

	TransactionType type;
	TransactionModifierType modifier;

public:
	unique_ptr<TransactionInfo> Copy() const;
	//! "BEGIN READ ONLY;" and the like. InternalException for INVALID or an unknown modifier.
	std::string ToString() const;
};

} // namespace vellum
