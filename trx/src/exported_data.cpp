// The data that the data manager shares with the host. The host sets most of
// it; `hunks` holds the records of the open files (see file_slots.cpp).
#include <trx.h>

extern "C" {

int32_t Typerun = 0;
TrxFile recfile = nullptr;
TrxFile iwpfile = nullptr;
TrxHandle classtab = 0;
TrxHandle rcgdir = 0;
TrxHandle recclass = 0;
TrxHandle graphdir = 0;
unsigned char hunks[TRX_HUNK_RECORDS][TRX_RECORD_BYTES] = {};
unsigned char *finfo = nullptr;
unsigned char *topfinfo = nullptr;

} // extern "C"
