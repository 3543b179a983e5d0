// The heap that holds the drawing's records in 2 MiB pages where the system gives them.
// Reading a large drawing makes hundreds of thousands of records, and every fresh 4 KiB
// page of the heap costs a fault: on some machines that was a third of opening a job.
// The system backs memory with large pages only where asked (madvise), and the heap
// grows in steps that nobody announces, so the records' allocator asks for every step
// it finds since the last call.
#pragma once

// The first call sets the heap's growth step; every call looks at the heap's top and asks
// for large pages over what it grew since. Cheap when it has not grown.
void HeapPagesFollow() noexcept;
