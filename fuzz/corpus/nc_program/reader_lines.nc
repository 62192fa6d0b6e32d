G1X1
G1X1                                                                                                                                                                                                                                                                                                            Y2
/2 G1X50
#2G1X60
/ G1X70

G1Z3
M30