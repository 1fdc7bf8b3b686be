#pragma once

namespace vellum {

//! The result of a query as a client receives it.
//!
//! This holds only what the code built so far needs: a polymorphic base that executors hand
//! on; the result classes add their rows, types and errors.
class QueryResult {
public:
	virtual ~QueryResult();
};

} // namespace vellum
