#include <cstdio>
int main(){ std::puts("zenicho5-cli"); return 0; }
