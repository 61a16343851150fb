// The program of a links-alone check (lv_links_alone): it only has to link.
int main() { return 0; }
