#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

//! The errors raised by a group of tasks, in the order they were pushed. The first one is the
//! error that is reported; later ones (typically the interrupts the first one caused) are kept
//! but not shown. Any thread may push; HasError is lock-free.
class TaskErrorManager {
public:
	void PushError(ErrorData error);
	bool HasError() const { return has_error; }
	//! A copy of the first error; InternalException when there is none.
	ErrorData GetError();
	//! Throws the first error; InternalException when there is none.
	[[noreturn]] void ThrowException();
	//! Forgets every error.
	void Reset();
	//! Every error pushed, in order.
	vector<ErrorData> GetErrors();

private:
	std::mutex error_lock;
	vector<ErrorData> errors;
	std::atomic<bool> has_error{false};
};

} // namespace vellum
